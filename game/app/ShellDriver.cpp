// The language command and the printing mixer of headless runs.
#include "game/app/ShellDriver.h"

#include <memory>
#include <ostream>

#include "engine/audio/NullMixer.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/ui/Button.h"
#include "game/localisation/LangaugeButtonSpecificMechanics.h"
#include "game/localisation/LocalisationSystem.h"

using namespace engine;

namespace {

// The null mixer that also says what it plays.
class PrintingMixer : public NullMixer {
public:
    explicit PrintingMixer(std::ostream& out) : out_(out) {}
    VoiceId Play(const AudioClipRef& clip, float volume, float pitch, bool loop,
                 bool oneShot) override {
        VoiceId id = NullMixer::Play(clip, volume, pitch, loop, oneShot);
        if (id) out_ << "sound: " << clip->name() << "\n";
        return id;
    }

private:
    std::ostream& out_;
};

std::string LanguageNames() {
    std::string names;
    for (auto l : LocalisationSystem::All())
        names += (names.empty() ? "" : "|") + std::string(LocalisationSystem::NameOf(l));
    return names;
}

}  // namespace

void AddShellDriverCommands(ScriptDriver& driver) {
    std::shared_ptr<PrintingMixer> mixer;
    if (!Audio::mixer()) {
        mixer = std::make_shared<PrintingMixer>(driver.out());
        Audio::SetMixer(mixer.get());
    }
    // The command keeps the mixer alive as long as the driver; a mixer that goes uninstalls
    // itself.
    driver.AddCommand(
        "language", "language NAME",
        [&driver, mixer](const std::vector<std::string>& a, std::string& msg) {
            if (a.size() != 1 || !LocalisationSystem::FromName(a[0]))
                return msg = "usage: language " + LanguageNames(), DriverResult::BadCommand;
            LangaugeButtonSpecificMechanics* button = nullptr;
            for (auto* b : FindObjectsOfType<LangaugeButtonSpecificMechanics>(true))
                if (b->languageKey == a[0]) button = b;
            if (button) {
                auto* widget = button->GetComponent<Button>();
                if (widget && !widget->interactable())
                    return msg = "the " + a[0] +
                                 " button cannot be tapped: it is the current "
                                 "language",
                           DriverResult::ExpectationFailed;
                button->LoadSpecificLanguage();
            } else {
                LangaugeButtonSpecificMechanics::ChooseLanguage(a[0]);
            }
            driver.RunFrames(2);  // the reload at the end of the first, Start in the second
            return DriverResult::Ok;
        });
}
