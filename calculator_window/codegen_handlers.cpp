// The C code generator's methods of the calculator window and the handler of
// "Generate Code": read the fields, hand plain values to the generator in
// codegen/, show what it reports, save what it writes.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app_model/version_data.h"
#include "calculator_window/design_fields.h"
#include "calculator_window/key_pictures.h"
#include "calculator_window/tanzo_wi.h"
#include "codegen/c_text.h"
#include "solver/input_check.h"
#include "solver/key_grid.h"
#include "toolkit/dialogs.h"
#include "toolkit/error.h"
#include "toolkit/text_file.h"
#include "toolkit/text_number.h"

namespace tanzo {

namespace {

CodeOptions OptionsOf(const TanzoWI& w) {
  CodeOptions o;
  o.constantKeyword = w.ConstantKeyword;
  o.constantLineDelimiter = w.ConstantLineDelimiter;
  o.constantKeycodeKeyword = w.ConstantKeycodeKeyword;
  o.keycodeConstantLineDelimiter = w.KeycodeConstantLineDelimiter;
  o.constantAssignmentOperator = w.ConstantAssignmentOperator;
  o.keyCodeReturnType = w.KeyCodeReturnType;
  o.dataTypeFromAD = w.DataTypeFromAD;
  return o;
}

// The question Generate Code asks before the save dialog when keys on the
// grid are marked as overlapping: the decoder leaves them out, and a keypad
// built with it has those keys dead. It names them (as their name fields show
// them, in ladder order) and the number of keys the decoder covers. Nothing
// when every key is in the decoder.
std::optional<std::string> LeftOutKeysQuestion(const TanzoWI& w) {
  const KeyGrid grid = ReadKeyGrid(w);
  int64_t covered = 0;
  std::vector<std::string> leftOut;
  for (int64_t i : LadderOrder()) {
    const KeyState state = grid[static_cast<size_t>(i)];
    if (state == KeyState::Key) ++covered;
    if (state == KeyState::Marked) {
      const std::string name = w.KeyNameEF(i).Text();
      leftOut.push_back(name.empty() ? "(no name)" : name);
    }
  }
  if (leftOut.empty()) return std::nullopt;
  const int64_t count = static_cast<int64_t>(leftOut.size());
  const bool one = count == 1;
  return tk::Str(count) + " of the " + tk::Str(count + covered) + " keys on the grid " +
         (one ? "is" : "are") + " marked as overlapping and " + (one ? "is" : "are") +
         " left out of the decoder: " + tk::Join(leftOut, ", ") +
         ".\n\nGenerate the code for the other " +
         (covered == 1 ? std::string("key") : tk::Str(covered) + " keys") + "?";
}

}  // namespace

std::string TanzoWI::GenCCode() {
  // The design as the fields show it now, whether or not it was checked
  // since the last edit; the generator refuses bands that do not work.
  KeyLimitInputs in;
  in.design = ReadDesignParameters(*this);
  in.ladder = ReadLadder(*this);
  // Numbers that give no meaningful band are refused as Check refuses them.
  if (auto refusal = DesignRefusal(in.ladder, in.design)) {
    throw CodeGenerationError(*refusal);
  }
  // Only plain keys: a key marked as overlapping is left out of the code.
  const KeyGrid keys = ReadKeyGrid(*this);
  for (int64_t i = 0; i < kKeyPositions; ++i) {
    in.isKey[static_cast<size_t>(i)] = keys[static_cast<size_t>(i)] == KeyState::Key;
    in.names[static_cast<size_t>(i)] = KeyNameEF(i).Text();
  }

  const KeyLimitsResult limits = ComputeKeyLimits(in);
  for (size_t n = 0; n < limits.keys.size(); ++n) {
    const LadderKey& key = limits.keys[n];
    KeysInAssendingADValue[n] = {key.high, key.low, key.index, 0};
    KeyNamesInAssendingADValue[n] = key.name;
  }
  if (limits.pullDownSum) {
    PullDownSum = *limits.pullDownSum;
  }
  // The pull-down sum is the last listed key's now, not the read-out key's:
  // the readout is emptied rather than show that key's voltage beside the
  // other's band.
  ClearReadout(true);

  CFileInputs file;
  file.keys = limits.keys;
  file.contactText = ContactREF().Text();
  file.bitsText = ADResEF().Text();
  file.accuracyText = ADAccEF().Text();
  file.percentText = RPercent().Text();
  file.tempcoText = RTempCoEF().Text();
  file.tempMinText = TempMinEF().Text();
  file.tempMaxText = TempMaxEF().Text();
  file.vrefText = EVoltageEF().Text();
  file.maxRow = ExtentOf(MaxRow) - 1;
  file.maxColumn = ExtentOf(MaxColumn) - 1;
  for (int64_t j = 0; j <= file.maxColumn; ++j) {
    file.columnTexts[static_cast<size_t>(j)] = HiSideREF(j).Text();
  }
  for (int64_t j = 0; j < file.maxRow; ++j) {
    file.rowTexts[static_cast<size_t>(j)] = LoSideREF(j).Text();
  }
  file.minimumNumberOfValues = MinNumValRB().Value();
  file.isKey = in.isKey;
  file.options = OptionsOf(*this);
  file.adBits = in.design.bits;
  file.version = AppShortVersion();
  file.webAddress = std::string(kProductWebAddress);
  file.lineEnd = tk::EndOfLine();
  // Raises CodeGenerationError, naming the key, for keys the decoder could
  // not tell apart or names that are no C identifiers, and naming the type
  // for a type that cannot carry every reading or limit.
  return GenCCodeText(file);
}

int64_t TanzoWI::GenCCodeTree(int64_t high, int64_t low, const std::string& indent, int64_t& line,
                              std::vector<std::string>& lines) {
  // The keys as the last generation listed them.
  std::vector<LadderKey> keys;
  const int64_t last =
      std::min<int64_t>(high, static_cast<int64_t>(KeysInAssendingADValue.size()) - 1);
  for (int64_t k = 0; k <= last; ++k) {
    const auto& row = KeysInAssendingADValue[static_cast<size_t>(k)];
    keys.push_back({row[0], row[1], row[2], KeyNamesInAssendingADValue[static_cast<size_t>(k)]});
  }
  return tanzo::GenCCodeTree(high, low, indent, line, lines, keys,
                             TreeTestsFor(OptionsOf(*this), ReadDesignParameters(*this).bits));
}

void TanzoWI::GenCodePB_Action(tk::PushButton& /*sender*/) {
  // The text comes first: a design that cannot make a working decoder is
  // refused before any file is asked for.
  std::string text;
  try {
    text = GenCCode();
  } catch (const CodeGenerationError& refused) {
    tk::ShowMessage(refused.what());
    return;
  }
  // Keys marked as overlapping are left out of the decoder: the user learns
  // which before relying on the file, and may go back to the design.
  if (const auto question = LeftOutKeysQuestion(*this); question && !tk::AskYesNo(*question)) {
    return;
  }
  const auto path = tk::ShowSaveFileDialog("File name and path of C code...");
  if (!path) return;
  try {
    // An existing file is replaced whole or not at all; a failure is always
    // reported, and leaves no partial or temporary file behind.
    tk::WriteTextFileAtomically(*path, text);
  } catch (const tk::IOError& failed) {
    // What failed, and below it the file and the reason: "The text file
    // could not be created.\n"/x/keys.c": Permission denied." (a
    // FileNotCreatedError), or "...could not be written." for the rest.
    tk::ShowMessage(failed.what());
  }
}

}  // namespace tanzo
