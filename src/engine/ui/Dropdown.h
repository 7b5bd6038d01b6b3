#pragma once

#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/ui/Widgets.h"

namespace sv {

class Text;

/// A choice among options: a tap opens the list (its template, filled with one row per option), a tap on a row
/// chooses it and closes the list, a tap outside closes it unchanged.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;            ///< Shows the chosen option.
    Ref<RectTransform> listTemplate;  ///< The list, kept inactive; its first child is the row template.
    Event<int> onValueChanged;

    int Value() const { return _value; }
    void SetValue(int value, bool notify = true);
    bool IsExpanded() const { return _expanded; }
    void Show();
    void Hide();
    /// Rows made for the open list, in option order (for tests and keyboard navigation).
    const std::vector<Ref<Button>>& Rows() const { return _rows; }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;

private:
    void Choose(int index);
    void RefreshCaption();

    int _value = 0;
    bool _expanded = false;
    std::vector<Ref<Button>> _rows;
    Ref<GameObject> _blocker;
};

}  // namespace sv
