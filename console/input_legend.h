// The legend of the input labels at the top of the add dialogues.
#ifndef ZOL_CONSOLE_INPUT_LEGEND_H_
#define ZOL_CONSOLE_INPUT_LEGEND_H_

#include "console/console.h"

namespace zol {

enum class LegendWording { kEquipment, kPart };

// Six full-width lines in the dialogue's colours, then an empty line in 7,1.
void ShowInputLegend(Console& console, int fg, int bg, LegendWording wording);

}  // namespace zol

#endif  // ZOL_CONSOLE_INPUT_LEGEND_H_
