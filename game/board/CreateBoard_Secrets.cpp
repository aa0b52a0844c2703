// Secret flowers: recording the secrets of a winning road, the block's flower on the results
// pop-up, the new petal's reveal and the celebration when the fourth petal completes it.
#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/services/Achievements.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/board/LevelManager.h"
#include "game/board/SquareMechanics.h"
#include "game/common/BlinkingText.h"
#include "game/common/SoundManager.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

namespace {
// Gives the current level selection, or a default-built one shared by all calls when no manager
// exists. Callers can read block and level without a null check.
const LevelManager& Selection() {
    static LevelManager none;
    return LevelManager::levelManager ? *LevelManager::levelManager : none;
}

// A block's record holds twice this many numbers: entries 0-3 mark the found secrets, and entries
// 4-7 keep the level where each was found.
constexpr int kSecrets = 4;
constexpr int kPicturesPerBlock = 6;  // outline, petals 1-4, complete flower
// The white pictures advance by five per block, although the loading below uses just the first
// four of each group.
constexpr int kWhitePicturesPerBlock = 5;
// The flower numbers are one behind the block numbers: block 2 has flower 1 and block 21 has
// flower 20.
constexpr int kFirstFlowerBlock = 2;
constexpr int kLastFlowerBlock = 21;

// Where each petal's sparkle sits under its green petal.
Vector3 SparkleOffset(int k) {
    switch (k) {
        case 1:
            return {-50, 50, 0};
        case 2:
            return {50, 50, 0};
        case 3:
            return {-50, -50, 0};
        default:
            return {50, -50, 0};
    }
}

// Show and Hide accept null, so a petal that was never bound is passed over. They switch the whole
// game object, not just the image component.
void Show(UIImage* image) {
    if (image) image->gameObject()->SetActive(true);
}
void Hide(UIImage* image) {
    if (image) image->gameObject()->SetActive(false);
}
}  // namespace

// ---- Binding and recording ----

void CreateBoard::AssignSecretFlowerVariables() {
    if (!resultsPopUp) return;
    // The search starts at the pop-up's parent, so images beside the pop-up are found too; without
    // a parent it covers the pop-up alone.
    Transform* parent = resultsPopUp->transform().parent();
    GameObject& root = parent ? *parent->gameObject() : *resultsPopUp.get();
    // The texts are matched anywhere inside an object's name, with case respected. "white2P1" does
    // not contain "whiteP1", which keeps the two white sets apart. When two images match the same
    // text, the later one replaces the earlier, so renaming objects in the scene can break or
    // change a binding.
    const std::pair<const char*, Handle<UIImage>*> fields[] = {
        {"QuestionMark", &questionMark},     {"Outline", &outline},
        {"Petal1", &petalImageColor1},       {"Petal2", &petalImageColor2},
        {"Petal3", &petalImageColor3},       {"Petal4", &petalImageColor4},
        {"CompleteFlower", &completeFlower}, {"whiteP1", &petalImageWhite1},
        {"whiteP2", &petalImageWhite2},      {"whiteP3", &petalImageWhite3},
        {"whiteP4", &petalImageWhite4},      {"white2P1", &petalImageWhite21},
        {"white2P2", &petalImageWhite22},    {"white2P3", &petalImageWhite23},
        {"white2P4", &petalImageWhite24},
    };
    for (UIImage* image : root.GetComponentsInChildren<UIImage>(true))
        for (const auto& [text, field] : fields)
            if (image->gameObject()->name.find(text) != std::string::npos) *field = image;
}

// Returns the block's record for reading or writing, or null when there is no player data, no
// record, or fewer than the eight entries the methods below index. Callers check for null.
std::vector<int>* CreateBoard::SecretRecord() const {
    GameDataControl* gd = GameDataControl::gdControl;
    std::vector<int>* record = gd ? gd->SecretsOfBlock(Selection().block) : nullptr;
    return record && record->size() >= 2 * kSecrets ? record : nullptr;
}

// A secret counts when it has been found and its square is blue, that is, when both flags hold at
// the time of the call. With two on one road both are recorded, and newSecret keeps the later one.
void CreateBoard::CheckForSecretsWon() {
    for (const Handle<SquareMechanics>& h : activeGameBoard) {
        if (!h || !h->secretFound || !h->blueSquare) continue;
        // Test plays stop before the recording, so neither the player data nor newSecret changes.
        if (IsTestPlay()) {
            Debug::Log("Test play of " + currentLevelName + ": secret " +
                       std::to_string(h->isSecret) + " is not recorded.");
            continue;
        }
        Debug::Log("recording secret data");
        UpdateGameDataWithSecretFound(h->isSecret);
    }
}

void CreateBoard::UpdateGameDataWithSecretFound(int secretNumber) {
    std::vector<int>* record = SecretRecord();
    // Checked before anything is written, because the number is used directly to work out two
    // positions in the record.
    if (!record || secretNumber < 1 || secretNumber > kSecrets) {
        Debug::LogError("Secret " + std::to_string(secretNumber) + " of block " +
                        std::to_string(Selection().block) + " has no place in the player data");
        return;
    }
    // Tells the results screen which petal to hold back and animate. For secret 3, entry 2 becomes
    // 1 and entry 6 takes the level.
    newSecret = secretNumber;
    (*record)[secretNumber - 1] = 1;
    (*record)[secretNumber + 3] = Selection().level;
    // Saved at once: a secret must not wait for the results screen to be safe.
    SavePlayerData();
}

// Looks at the first four entries only, since the rest are level numbers. It can set
// allSecretsFound but does not clear it, and it has to run after the new secret is recorded.
void CreateBoard::CheckIfAllSecretsAreFound() {
    const std::vector<int>* record = SecretRecord();
    if (record &&
        std::all_of(record->begin(), record->begin() + kSecrets, [](int e) { return e == 1; }))
        allSecretsFound = true;
}

// ---- The flower on the results pop-up ----

UIImage* CreateBoard::ColoredPetal(int k) const {
    // Petals are numbered from 1 to 4. Any other number gives null, as does a petal with no image
    // bound, so callers have to allow for null.
    const Handle<UIImage>* petals[] = {&petalImageColor1, &petalImageColor2, &petalImageColor3,
                                       &petalImageColor4};
    return k >= 1 && k <= kSecrets ? petals[k - 1]->get() : nullptr;
}
UIImage* CreateBoard::WhitePetal(int k) const {
    const Handle<UIImage>* petals[] = {&petalImageWhite1, &petalImageWhite2, &petalImageWhite3,
                                       &petalImageWhite4};
    return k >= 1 && k <= kSecrets ? petals[k - 1]->get() : nullptr;
}
// These are the images bound to the "white2" names. LoadCorectBlockSecretFlower gives them the
// same pictures as the white petals.
UIImage* CreateBoard::GreenPetal(int k) const {
    const Handle<UIImage>* petals[] = {&petalImageWhite21, &petalImageWhite22, &petalImageWhite23,
                                       &petalImageWhite24};
    return k >= 1 && k <= kSecrets ? petals[k - 1]->get() : nullptr;
}

void CreateBoard::LoadCorectBlockSecretFlower() {
    const int b = Selection().block;
    // Block 3 starts at (3 - 1) * 6 = 12: outline 12, petals 13-16, complete flower 17. Its white
    // petals start at (3 - 1) * 5 = 10 and use 10-13. A block number below 1 falls back to the
    // first group instead of going negative.
    const size_t i = static_cast<size_t>(std::max(0, b - 1) * kPicturesPerBlock);
    const size_t w = static_cast<size_t>(std::max(0, b - 1) * kWhitePicturesPerBlock);
    auto set = [](UIImage* image, const Sprite& sprite) {
        if (image) image->sprite = sprite;
    };
    // The whole group must fit before any picture is set, so a block without pictures keeps the
    // ones already in place.
    if (i + kPicturesPerBlock <= secretFlowerImages.size()) {
        set(outline.get(), secretFlowerImages[i]);
        for (int k = 1; k <= kSecrets; ++k) set(ColoredPetal(k), secretFlowerImages[i + k]);
        set(completeFlower.get(), secretFlowerImages[i + 5]);
    } else {
        Debug::LogWarning("No flower pictures for block " + std::to_string(b));
    }
    // Asks for the four pictures actually used, so the last group may come without its fifth.
    if (w + kSecrets <= secretFlowerWhiteImages.size()) {
        for (int k = 1; k <= kSecrets; ++k) {
            set(WhitePetal(k), secretFlowerWhiteImages[w + k - 1]);
            set(GreenPetal(k), secretFlowerWhiteImages[w + k - 1]);
        }
    }
}

// Shows the petals found earlier. The new one is counted but left hidden, because
// RevealPetalWithSparkle fades it in later.
void CreateBoard::ShowSecretsDiscoveredOnResultsPopUpForBlock() {
    const std::vector<int>* record = SecretRecord();
    if (!record) return;
    int found = 0;
    for (int k = 1; k <= kSecrets; ++k) {
        if ((*record)[k - 1] != 1) continue;
        ++found;
        if (k == newSecret) continue;
        switch (k) {
            case 1:
                RevealSecretPetalOne();
                break;
            case 2:
                RevealSecretPetalTwo();
                break;
            case 3:
                RevealSecretPetalThree();
                break;
            default:
                RevealSecretPetalFour();
                break;
        }
    }
    // With four petals and none of them new, the finished flower appears at once. When the fourth
    // is new, the celebration brings it in instead.
    if (found == kSecrets && newSecret == 0) RevealColoredFlower();
}

void CreateBoard::HideSecretFlowerGroup() {
    if (secretFlowerGroup) secretFlowerGroup->SetActive(false);
}

void CreateBoard::RevealSecretPetalOne() {
    Show(ColoredPetal(1));
}
void CreateBoard::RevealSecretPetalTwo() {
    Show(ColoredPetal(2));
}
void CreateBoard::RevealSecretPetalThree() {
    Show(ColoredPetal(3));
}
void CreateBoard::RevealSecretPetalFour() {
    Show(ColoredPetal(4));
}

void CreateBoard::RevealColoredFlower() {
    if (completeFlower) {
        // The object has to be active because the effect is created beneath it; only its image
        // component is switched off.
        Show(completeFlower.get());
        completeFlower->SetEnabled(false);  // the effect draws the flower
        // The list starts with block 2, so block 5 uses entry 3. Limiting the value to 0 before
        // the conversion keeps a low block number from becoming a huge unsigned index.
        const size_t index = static_cast<size_t>(std::max(0, Selection().block - 2));
        if (index < completedFlowerEffectsResultScreen.size() &&
            completedFlowerEffectsResultScreen[index])
            Instantiate(completedFlowerEffectsResultScreen[index], &completeFlower->transform());
    }
    if (secretFlowerGroup && whiteEffects2)
        Instantiate(whiteEffects2, &secretFlowerGroup->transform());
}

// ---- The new petal ----

void CreateBoard::NewSecretsFoundAnimation() {
    // 0 means that this win recorded no secret, and nothing is started.
    switch (newSecret) {
        case 1:
            StartCoroutine(Secret1Animation());
            break;
        case 2:
            StartCoroutine(Secret2Animation());
            break;
        case 3:
            StartCoroutine(Secret3Animation());
            break;
        case 4:
            StartCoroutine(Secret4Animation());
            break;
        default:
            break;
    }
}

Routine CreateBoard::Secret1Animation() {
    return SecretAnimation(1);
}
Routine CreateBoard::Secret2Animation() {
    return SecretAnimation(2);
}
Routine CreateBoard::Secret3Animation() {
    return SecretAnimation(3);
}
Routine CreateBoard::Secret4Animation() {
    return SecretAnimation(4);
}

void CreateBoard::ShowGreenPetal1() {
    Show(GreenPetal(1));
}
void CreateBoard::ShowGreenPetal2() {
    Show(GreenPetal(2));
}
void CreateBoard::ShowGreenPetal3() {
    Show(GreenPetal(3));
}
void CreateBoard::ShowGreenPetal4() {
    Show(GreenPetal(4));
}

// Shows the green petal at once as a placeholder, waits for the coin animation, then reveals the
// coloured petal. The reward is read a single time, before the wait, so it has to be settled
// before this routine starts.
Routine CreateBoard::SecretAnimation(int k) {
    switch (k) {
        case 1:
            ShowGreenPetal1();
            break;
        case 2:
            ShowGreenPetal2();
            break;
        case 3:
            ShowGreenPetal3();
            break;
        default:
            ShowGreenPetal4();
            break;
    }
    // The petal waits for the coins' flowers, or a moment on a repeated win that pays nothing.
    co_await WaitForSeconds(randomCoinReward <= 0 ? repeatedWinPetalWait
                                                  : RewardWaitTime(randomCoinReward));
    co_await RevealPetalWithSparkle(k);
}

// Fades the new petal in with a sparkle and a sound and, when it completes the flower, starts the
// celebration.
Routine CreateBoard::RevealPetalWithSparkle(int k) {
    CheckIfAllSecretsAreFound();
    Handle<UIImage> petal(ColoredPetal(k));
    if (petal) {
        // Made transparent before it is shown; otherwise the petal would flash at its old strength
        // before the fade.
        petal->color.a = 0;
        Show(petal.get());
    }
    if (UIImage* green = GreenPetal(k); green && whiteEffectPetal) {
        // The sparkle is a child of the green petal, so the offset is measured from that petal.
        GameObject* sparkle = Instantiate(whiteEffectPetal, &green->transform());
        sparkle->transform().localPosition = SparkleOffset(k);
    }
    // The fade starts 0.3 seconds in for every petal. For the third the sound comes 0.2 seconds
    // ahead of it; for the others both come together.
    if (k == 3) {
        co_await WaitForSeconds(0.1f);
        PlayNamedSound("PetalFound");
        co_await WaitForSeconds(0.2f);
        StartCoroutine(FadeOutOverTime(petal, 1, petalFade));
    } else {
        co_await WaitForSeconds(0.3f);
        StartCoroutine(FadeOutOverTime(petal, 1, petalFade));
        PlayNamedSound("PetalFound");
    }
    co_await WaitForSeconds(petalSettle);
    if (!allSecretsFound) co_return;
    // The three parts run side by side. The background comes first because it gives the flower
    // group a new parent, and the glide works in positions relative to that parent.
    StartCoroutine(FadeInSecretCompletionBG());
    StartCoroutine(MoveSecretFlowerGroupToOrigin(secretGroupGlide));
    StartCoroutine(SecretFlowerCompletionAnimation(k));
}

// Fades in either direction, from the image's present alpha to alphaEnd, and leaves the colour
// itself alone: from 0 to 1, half the duration gives 0.5.
Routine CreateBoard::FadeOutOverTime(Handle<UIImage> img, float alphaEnd, float duration) {
    if (!img) co_return;
    const Color from = img->color;
    Color to = from;
    to.a = alphaEnd;
    float elapsed = 0;
    // A duration of 0 skips the loop and sets the final colour directly, so there is no division
    // by zero. The image is checked after each frame because it may be gone by then.
    while (elapsed < duration) {
        img->color = Color::Lerp(from, to, elapsed / duration);
        co_await NextFrame{};
        if (!img) co_return;
        elapsed += Time::deltaTime();
    }
    img->color = to;
}

// ---- The celebration ----

Routine CreateBoard::FadeInSecretCompletionBG() {
    // Without a background the routine ends here, and the celebration's sounds and both texts,
    // which it starts, do not come either.
    if (!secretCompletionBG) co_return;
    secretCompletionBG->SetActive(true);
    // Out of the pop-up, so that the group is drawn over the background that covers it.
    if (secretFlowerGroup && resultsPopUp)
        secretFlowerGroup->transform().SetParent(resultsPopUp->transform().parent(), true);
    StartCoroutine(
        FadeOutOverTime(secretCompletionBG->GetComponent<UIImage>(), 1, secretBackgroundFade));
    PlayNamedOneShot("FlowerCompletedBeg");
    StartCoroutine(HoldTapToContinueTextReveal());
    StartCoroutine(HoldPlus20FlowersTextReveal());
}

Routine CreateBoard::MoveSecretFlowerGroupToOrigin(float duration) {
    Handle<GameObject> group = secretFlowerGroup;
    if (!group) co_return;
    // The starting point is taken once, and the goal is the parent's own origin. Setting the exact
    // position after the loop removes what the last frame left over.
    const Vector3 from = group->transform().localPosition;
    float elapsed = 0;
    while (elapsed < duration) {
        group->transform().localPosition = Vector3::Lerp(from, Vector3::zero(), elapsed / duration);
        co_await NextFrame{};
        if (!group) co_return;
        elapsed += Time::deltaTime();
    }
    group->transform().localPosition = Vector3::zero();
}

Routine CreateBoard::SecretFlowerCompletionAnimation(int startingAnimationPetal) {
    Debug::Log("Secret Flower Completed");
    StartCoroutine(FadeOutOverTime(questionMark, 0, questionMarkFade));
    // The white petals are made fully visible while the coloured ones still stand, so that each
    // coloured petal uncovers a white one as it fades.
    for (int k = 1; k <= kSecrets; ++k) {
        if (UIImage* white = WhitePetal(k)) {
            white->color.a = 1;
            Show(white);
        }
    }
    // Limited to 1-4 so that the order worked out below stays within the petals.
    const int k = std::clamp(startingAnimationPetal, 1, kSecrets);
    switch (k) {
        case 1:
            TurnOffGreenPetal1Image();
            break;
        case 2:
            TurnOffGreenPetal2Image();
            break;
        case 3:
            TurnOffGreenPetal3Image();
            break;
        default:
            TurnOffGreenPetal4Image();
            break;
    }
    // Counts on from the new petal and wraps after 4. For k = 3, the steps 1, 2 and 3 give (2 + 1)
    // % 4 + 1 = 4, then 1, then 2, so the petals fade in the order 3, 4, 1, 2.
    auto after = [k](int steps) { return (k - 1 + steps) % kSecrets + 1; };
    co_await PetalsAllWhite(k, after(1), after(2), after(3));
}

// The coloured petals fade away one after another from the one just found, leaving the white
// flower, which then lights up.
Routine CreateBoard::PetalsAllWhite(int firstPetal, int secondPetal, int thirdPetal,
                                    int fourthPetal) {
    // The wait and the fade have the same length, so each fade is ending as the next begins. The
    // light starts together with the last fade, and afterLastPetal gives that fade time before the
    // finished flower appears.
    for (int petal : {firstPetal, secondPetal, thirdPetal, fourthPetal}) {
        co_await WaitForSeconds(petalWhiteStep);
        StartCoroutine(FadeOutOverTime(ColoredPetal(petal), 0, petalWhiteStep));
    }
    StartWhiteEffectsLight();
    co_await WaitForSeconds(afterLastPetal);
    FlowerAchievementUnlock();
    CompletedFlowerEffect();
}

void CreateBoard::TurnOffGreenPetal1Image() {
    Hide(GreenPetal(1));
}
void CreateBoard::TurnOffGreenPetal2Image() {
    Hide(GreenPetal(2));
}
void CreateBoard::TurnOffGreenPetal3Image() {
    Hide(GreenPetal(3));
}
void CreateBoard::TurnOffGreenPetal4Image() {
    Hide(GreenPetal(4));
}

void CreateBoard::StartWhiteEffectsLight() {
    if (secretFlowerGroup && whiteEffectsLight)
        Instantiate(whiteEffectsLight, &secretFlowerGroup->transform());
}

void CreateBoard::CompletedFlowerEffect() {
    if (!secretFlowerGroup) return;
    // Block 2 uses entry 0. Unlike RevealColoredFlower, a lower block gives a negative index here
    // and gets no flower effect, though the white effect below still plays.
    const int index = Selection().block - kFirstFlowerBlock;
    if (index >= 0 && index < static_cast<int>(completedFlowerEffects.size()) &&
        completedFlowerEffects[index])
        Instantiate(completedFlowerEffects[index], &secretFlowerGroup->transform());
    if (whiteEffects) Instantiate(whiteEffects, &secretFlowerGroup->transform());
}

Routine CreateBoard::HoldTapToContinueTextReveal() {
    co_await WaitForSeconds(2.5f);
    if (!tapToContinueText) co_return;
    tapToContinueText->gameObject()->SetActive(true);
    // Blinking is switched on after the text's object has been activated.
    if (auto* blinking = tapToContinueText->GetComponent<BlinkingText>()) blinking->blink = true;
}

// Runs on its own clock beside the other celebration routines: a first sound at 1.5 seconds, the
// completion sound at 3.8, and the text at 4.0.
Routine CreateBoard::HoldPlus20FlowersTextReveal() {
    co_await WaitForSeconds(1.5f);
    PlayNamedSound("FlowerCompletedBeg");
    co_await WaitForSeconds(2.3f);
    PlayNamedSound("FlowerCompleted");
    co_await WaitForSeconds(0.2f);
    if (plus20flowersText) plus20flowersText->gameObject()->SetActive(true);
    if (!secretCompletionBG) co_return;
    // The background starts reacting to taps at the end of this sequence. It needs both settings:
    // the button must be interactable and the image must receive the touch.
    if (auto* button = secretCompletionBG->GetComponent<Button>()) button->SetInteractable(true);
    if (auto* image = secretCompletionBG->GetComponent<UIImage>()) image->raycastTarget = true;
}

void CreateBoard::FlowerAchievementUnlock() {
    const int b = Selection().block;
    // Blocks outside 2-21 have no flower achievement. Block 2 unlocks "Flower1Completed" and block
    // 21 "Flower20Completed", so these names must match the ones the achievement service knows.
    if (b < kFirstFlowerBlock || b > kLastFlowerBlock) return;
    Achievements::Unlock("Flower" + std::to_string(b - 1) + "Completed");
}
