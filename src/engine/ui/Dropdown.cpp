/*
 * Turns a click into an open list of option rows and a chosen row into a new value. Show lends the
 * list to a full-canvas blocker and clones one row per option; a tap on a row goes through Choose
 * to SetValue and then Hide, and a tap on the blocker goes straight to Hide. Hide undoes what Show
 * set up, and _expanded keeps either from running twice in a row.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sv {

void Dropdown::Start() {
    if (RectTransform* list = listTemplate.Get()) list->gameObject().SetActive(false);
    RefreshCaption();
}

void Dropdown::SetValue(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs its upper bound not below its lower one, and size - 1 would be -1.
    value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    // An unchanged value raises no event, but the caption is still redrawn, since the text of that
    // option may have been edited.
    if (value == _value) {
        RefreshCaption();
        return;
    }
    _value = value;
    RefreshCaption();
    if (notify) onValueChanged.Raise(_value);
}

void Dropdown::RefreshCaption() {
    Text* caption = captionText.Get();
    if (caption && _value >= 0 && _value < static_cast<int>(options.size())) caption->SetText(options[_value]);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (_expanded) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    RectTransform* list = listTemplate.Get();
    if (_expanded || !list || list->ChildCount() == 0) return;
    _expanded = true;
    // A transparent catcher over the whole canvas under the list: a tap outside closes it.
    if (Canvas* canvas = GetComponentInParent<Canvas>()) {
        GameObject& blocker =
            GameObject::CreateWith<RectTransform>("Dropdown Blocker", &canvas->RootCanvas().transform());
        static_cast<RectTransform&>(blocker.transform()).Stretch();
        blocker.AddComponent<Image>().color = {0, 0, 0, 0};
        Button& close = blocker.AddComponent<Button>();
        close.pressedScale = 1.0f;
        close.onClick.Subscribe(this, &Dropdown::Hide);
        _blocker = Ref<GameObject>(&blocker);
        // The list goes in front of the blocker.
        list->SetParentKeepingPlace(&blocker.transform());
    }
    list->gameObject().SetActive(true);
    Transform& row = list->GetChild(0);
    row.gameObject().SetActive(false);
    float height = 0.0f;
    if (auto* r = dynamic_cast<RectTransform*>(&row)) height = r->Size().y;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& copy = GameObject::Instantiate(row.gameObject(), list);
        copy.name = "Item " + std::to_string(i);
        if (auto* r = dynamic_cast<RectTransform*>(&copy.transform())) {
            // Rows are stacked downwards from the template's place: at a height of 40, item 0
            // stays there and item 2 lies 80 lower.
            r->SetAnchoredPosition(r->AnchoredPosition() - glm::vec2(0.0f, height * float(i)));
        }
        copy.SetActive(true);
        if (Text* label = copy.GetComponentInChildren<Text>()) label->SetText(options[i]);
        Button* b = copy.GetComponent<Button>();
        if (!b) b = &copy.AddComponent<Button>();
        const int index = static_cast<int>(i);
        b->onClick.Subscribe(*this, [this, index] { Choose(index); });
        _rows.emplace_back(b);
    }
}

void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::Hide() {
    if (!_expanded) return;
    _expanded = false;
    for (const Ref<Button>& r : _rows) {
        if (Button* b = r.Get()) GameObject::Destroy(b->gameObject());
    }
    _rows.clear();
    if (RectTransform* list = listTemplate.Get()) {
        list->gameObject().SetActive(false);
        // Show may have made the list a child of the blocker, so it is moved back under the
        // dropdown before the blocker is destroyed.
        list->SetParentKeepingPlace(&transform());
    }
    if (GameObject* blocker = _blocker.Get()) GameObject::Destroy(*blocker);
    _blocker.Reset();
}

}  // namespace sv
