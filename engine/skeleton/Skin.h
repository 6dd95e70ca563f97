#pragma once
#include <map>
#include <string>
#include <utility>

#include "skeleton/Attachment.h"

namespace engine {

/// A named set of attachments, keyed by slot index and attachment name.
class Skin {
public:
    /// An empty skin called `name`.
    explicit Skin(std::string name) : name_(std::move(name)) {}

    /// The skin's name.
    const std::string& name() const { return name_; }
    /// Adds or replaces the attachment `key` of slot `slot`.
    void add(int slot, const std::string& key, Attachment attachment);
    /// The attachment `key` of slot `slot`, or null.
    const Attachment* find(int slot, const std::string& key) const;
    /// Every attachment, ordered by slot then name.
    const std::map<std::pair<int, std::string>, Attachment>& attachments() const { return attachments_; }

private:
    std::string name_;
    std::map<std::pair<int, std::string>, Attachment> attachments_;
};

}  // namespace engine
