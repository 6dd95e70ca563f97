/*
 * Keeps a skin's attachments in a map, where adding under an existing key overwrites the value in
 * place.
 */
#include "skeleton/Skin.h"

namespace engine {

void Skin::add(int slot, const std::string& key, Attachment attachment) {
    attachments_.insert_or_assign({slot, key}, std::move(attachment));
}

const Attachment* Skin::find(int slot, const std::string& key) const {
    auto it = attachments_.find({slot, key});
    return it == attachments_.end() ? nullptr : &it->second;
}

}  // namespace engine
