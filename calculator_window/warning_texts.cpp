#include "calculator_window/warning_texts.h"

#include <cstdint>
#include <utility>

#include "solver/input_check.h"
#include "solver/resistor_search.h"
#include "toolkit/label_fit.h"

namespace tanzo {

std::vector<std::string> WarningTexts() {
  std::vector<std::string> texts = {
      std::string(kInputCheckMessage),
      std::string(kFindNoSeriesMessage),
      std::string(kFindBadResolutionMessage),
      std::string(kFindBadImpedanceMessage),
      std::string(kFindSingleKeyAboveBottomMessage),
      std::string(kFindImpedanceTooSmallMessage),
  };
  // Check's, the readout's and Find's refusals of the design's numbers.
  for (std::string& text : DesignRefusalMessages()) texts.push_back(std::move(text));
  // The counts have two digits at the most (64 keys). Each digit doubled in
  // both counts covers the widest digit of any font.
  for (int64_t digit = 0; digit <= 9; ++digit) {
    texts.push_back(SummaryLine(11 * digit, 11 * digit));
  }
  return texts;
}

void FitWarningsFont(tk::Label& label) { tk::FitLabelFont(label, WarningTexts()); }

}  // namespace tanzo
