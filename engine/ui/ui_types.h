#pragma once
// Small value types shared by the retained UI and the immediate-mode GUI.
#include "engine/render/text_anchor.h"

namespace fc {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

}  // namespace fc
