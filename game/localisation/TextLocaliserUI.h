// A label that takes its text from the localisation tables by key when it starts.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class TextLocaliserUI : public engine::Behaviour {
public:
    engine::Handle<engine::Text> textfield;  // found on this object when it starts
    std::string key;
    // Put in place of "{0}" in the text ("Block {0}" becomes "Block 7"); empty: nothing to fill.
    std::string formatArgument;

    void Start() override;
};

// Binds a label to a key: the label shows the key's text in the current language when it
// starts. Scenes bind every label this way, which is also how the table's completeness check
// finds the keys they use.
TextLocaliserUI* LocaliseLabel(engine::Text& label, const std::string& key,
                               const std::string& formatArgument = "");
