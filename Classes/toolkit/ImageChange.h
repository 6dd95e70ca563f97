#pragma once
#include <string>

#include "actions/ActionInterval.h"

/// Shows a given picture on its target sprite once the action's duration has passed.
/// The swap runs as a separate action on the sprite, so stopping the enclosing sequence does not
/// prevent it; stopping all of the sprite's actions does.
class ImageChange : public engine::ActionInterval {
public:
    /// An action of `duration` seconds that ends with the target showing `file`.
    static ImageChange* create(const std::string& file, float duration);
    /// The same with a duration of 0: the picture changes at once.
    static ImageChange* create(const std::string& file);
    ~ImageChange() override;

    /// Starts the delayed one-frame swap on the target sprite.
    void startWithTarget(engine::Node* target) override;
    /// Ends this action only; the swap already handed to the sprite goes on.
    void stop() override;

    /// The picture the target will show.
    virtual const std::string& getFileName() const;
    /// Keeps the duration and the picture; always succeeds.
    virtual bool init(const std::string& file, float duration);
    /// Keeps the picture; the duration stays 0.
    virtual bool init(const std::string& file);
    /// A fresh action with the same picture and duration.
    ImageChange* clone() const override;

private:
    std::string fileName;
};
