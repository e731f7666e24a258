/*
 * Draws the level menu from the stored index and answers whether a level is open, reading the
 * store on each call, so a purchase shows once it is written and StartC runs again.
 */
#include "game/flow/level_container.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "game/flow/prefs_keys.h"

namespace firecity {

namespace {

template <class T>
T* At(const std::vector<fc::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

}  // namespace

// With 2 stored, labels 0 to 2 read "1" to "3", unlock buttons 0 to 2 hide and button 3 appears;
// At gives null past a list's end, so nothing is offered there.
void LevelContainer::StartC() {
    const int open = fc::PlayerPrefs::GetInt(Keys::LS, 0);
    for (int i = 0; i <= open; ++i) {
        if (fc::TextMesh* label = At(textLevels, i)) {
            label->text = std::to_string(i + 1);
            if (fc::Transform* button = label->transform().parent()) {
                if (auto* look = button->GetComponent<fc::Renderer>(); look != nullptr && spriteUnLock)
                    look->setSharedMaterial(spriteUnLock);
            }
        }
        if (fc::GameObject* unlock = At(buttonbuy, i)) unlock->SetActive(false);
    }
    if (fc::GameObject* next = At(buttonbuy, open + 1)) next->SetActive(true);
}

bool LevelContainer::GetLockLevel(int i) const {
    const int open = fc::PlayerPrefs::GetInt(Keys::LS, 0);
    fc::Debug::Log("Тыкнули:" + std::to_string(i));
    fc::Debug::Log("Статус:" + std::to_string(open));
    return open >= i;
}

}  // namespace firecity
