// The account form: hands its inputs to the controller and shows the controller's verdicts.
#include "game/profile/PlayfabMenus.h"

#include "game/common/ScreenShake.h"
#include "game/common/SoundManager.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/profile/ProfileButtonCommand.h"
#include "game/profile/ProfileConfirmation.h"

using namespace engine;

namespace {

// Keeps the text typed into the form, passes the form to whatever function is installed in
// sendForm, and shows the outcome through markers. The input setters store the text and take down
// a stale marker; the two click handlers differ only in the recover flag they pass. Sent has to
// run before OnSetupRecoverSuccess, because lastAction_ picks the confirmation text and None shows
// no confirmation.
void Show(const Handle<GameObject>& marker, bool visible) {
    if (marker) marker->SetActive(visible);
}

void StopTaking(const Handle<Button>& button, const Handle<Text>& label) {
    if (button) {
        button->SetInteractable(false);
        if (button->targetGraphic) button->targetGraphic->raycastTarget = false;
    }
    if (label) label->text.clear();
}

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx: "é" is the
// two bytes C3 A9 and counts as 1.
size_t CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void PlayfabMenus::GetUserEmail(const std::string& text) {
    // Compared before the assignment below, so the same text delivered again leaves the marker up.
    if (text != userEmail) Show(emailError, false);
    userEmail = text;
}

void PlayfabMenus::GetUserPassword(const std::string& text) {
    // Measured in characters, not bytes: seven two-byte letters are 14 bytes, yet they leave the
    // marker up.
    if (CharacterCount(text) >= kMinPasswordCharacters) Show(passwordError, false);
    userPassword = text;
}

void PlayfabMenus::GetUserName(const std::string& text) {
    if (text != username) Show(usernameError, false);
    username = text;
}

void (*PlayfabMenus::sendForm)(PlayfabMenus& form, bool recover) = nullptr;

void PlayfabMenus::OnClickSetup() {
    if (sendForm) sendForm(*this, false);
}

void PlayfabMenus::OnClickRecover() {
    if (sendForm) sendForm(*this, true);
}

void PlayfabMenus::Sent(bool recover) {
    lastAction_ = recover ? Action::Recover : Action::Setup;
}

void PlayfabMenus::ClearErrors() {
    Show(usernameError, false);
    Show(emailError, false);
    Show(passwordError, false);
}

void PlayfabMenus::ErrorFeedback() {
    PlayNamedSound("neg1");
    if (screenShake) screenShake->StartCoroutine(screenShake->Shake(shakeSeconds, shakeMagnitude));
}

void PlayfabMenus::ShowConnectionError() {
    Show(connectionError, true);
    StopTaking(setupAccountButton, setupText);
    StopTaking(recoverAccountButton, recoverText);
}

void PlayfabMenus::ShowUsernameError() {
    Show(usernameError, true);
}

void PlayfabMenus::ShowEmailError() {
    Show(emailError, true);
}

void PlayfabMenus::ShowPasswordError() {
    Show(passwordError, true);
}

void PlayfabMenus::OnSetupRecoverSuccess() {
    if (profileButtonCommand) profileButtonCommand->Profile_Cancel();
    if (confirmation && lastAction_ != Action::None)
        confirmation->Show(LocalisationSystem::GetLocalisedValue(
            lastAction_ == Action::Setup ? kSetupDoneKey : kRecoverDoneKey));
    // Back to None, so a second success without a new Sent shows no confirmation.
    lastAction_ = Action::None;
}
