#include "ui/OptionUI.h"

namespace mw {

MW_DEFINE_COMPONENT(OptionUI) {
    t.Field("icon", &OptionUI::icon);
    t.Field("button", &OptionUI::button);
    t.Field("txtTag", &OptionUI::txtTag);
    t.Op("OptionSelected", &OptionUI::OptionSelected);
}

void OptionUI::OptionSelected() {}

}  // namespace mw
