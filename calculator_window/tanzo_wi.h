// TanzoWI: the calculator window. It owns the 228 controls of the form and
// every piece of the design's state (the 28 properties below); the solver,
// the grid and readout handlers and the code generator are its methods.
//
// Where the bodies live:
//   tanzo_wi.cpp           the form: properties, Layout, CreateControls and
//                          its eight groups, the control and menu accessors,
//                          TanzoWIInstance.
//   solver_handlers.cpp    PushButton1_Action, SeriesPU_Change and
//                          SeriesPU_Open, MaxDistRB_Action, CheckPB_Action,
//                          ClearResistors, CheckCalcRs, CheckDiff, KeyCount,
//                          ScanForMinDelta, and the thin members Evalue,
//                          Double2HumanValue, Human2Double, ValueTempCof, ADof
//                          (which call the pure functions in solver/).
//   grid_handlers.cpp      Event_Open, RecountKeyExtent,
//                          RenumberDefaultKeyNames, NumRowEF_TextChange,
//                          NumColEF_TextChange, KeyCA_MouseDown,
//                          ADHexCB_Action, HiSideREF_Open, ADResEF_TextChange,
//                          ADAccEF_TextChange, ADMaxImpEF_TextChange,
//                          NumColEF_Open and ContactREF_Open,
//                          EVoltageEF_TextChange, ClearReadout.
//   codegen_handlers.cpp   GenCCode, GenCCodeTree, GenCodePB_Action.
//
// Handlers run on the GUI thread through the toolkit's exception boundary: an
// exception ends the handler and is reported, the program goes on. Controls
// are reached through the accessors below, which raise tk::NilObjectError or
// tk::OutOfBoundsError for a missing control or an index the array does not
// hold.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/menu.h"
#include "toolkit/picture.h"
#include "toolkit/window.h"

namespace tanzo {

class TanzoWI : public tk::Window {
 public:
  // The name the window class is known by; TanzoWIInstance finds the open
  // window of this class.
  static constexpr std::string_view kClassName = "TanzoWI.TanzoWI";

  TanzoWI();
  ~TanzoWI() override;

  // --- shared properties, with their defaults ------------------------------
  // Value-text writer tables (Double2HumanValue), indices 0 .. 50; rebuilt by
  // the find before each search.
  std::vector<int64_t> DecadeDelta = std::vector<int64_t>(51, 0);
  std::vector<std::string> SuffixTxt = std::vector<std::string>(51);
  // "0." and 23 zeros: the leading zeros of value texts below 1.
  std::string Zeros = "0.00000000000000000000000";
  // Appended to every value text; nothing assigns it.
  std::string UnitsSuffix;
  // Pull-down resistance summed last by the readout, the check or the
  // generator; read by the reference-voltage handler.
  double PullDownSum = 0.0;
  // A/D band of the previously read-out key.
  double LastHigh = 0.0;
  double LastLow = 0.0;
  // Tolerance of the chosen series, written by the series popup's handler.
  double EseriesPercent = 0.0;
  // When set, the next edit of the Rows (Columns) field skips its redraw.
  bool DisableKeyRedrawRow = false;
  bool DisableKeyRedrawCol = false;
  // A/D band of the key read out last.
  int64_t ADCountMin = 0;
  int64_t ADCountMax = 0;
  // Key index recorded by the check, shown by the find in WorstST.
  int64_t WorstKeyIndex = 0;
  // No key read out since start or since the readout was last emptied (a
  // find, a check, a generation, an edit of a value it was computed from):
  // no gap is shown.
  bool NoKeysPressed = true;
  int64_t d = 0;  // unused
  // The code generator's keys in ladder order, indices 0 .. 64 by 0 .. 3.
  std::vector<std::array<int64_t, 4>> KeysInAssendingADValue =
      std::vector<std::array<int64_t, 4>>(65, std::array<int64_t, 4>{});
  // The code generator's key names in ladder order, indices 0 .. 64.
  std::vector<std::string> KeyNamesInAssendingADValue = std::vector<std::string>(65);
  // Highest row (from the bottom) and column, 0-based, that hold a key.
  int64_t MaxRow = 0;
  int64_t MaxColumn = 0;
  // Code-generation options (Event_Open and the options window set them).
  std::string ConstantKeyword = "#define";
  std::string ConstantLineDelimiter;
  std::string ConstantKeycodeKeyword = "#define";
  std::string KeycodeConstantLineDelimiter;
  std::string KeyCodeReturnTypeCB;  // unused
  std::string KeyCodeReturnType = "char";
  std::string DataTypeFromAD = "int";
  std::string ConstantAssignmentOperator = "\"unassigned\"";
  int64_t DebugFlag = 0;  // unused

  // --- building the window -------------------------------------------------
  // Gives the window the shared menu bar, then applies its property stream.
  void Layout() override;
  // Runs the eight creation groups in order.
  void CreateControls() override;
  void CreateControls0();
  void CreateControls1();
  void CreateControls2();
  void CreateControls3();
  void CreateControls4();
  void CreateControls5();
  void CreateControls6();
  void CreateControls7();

  // --- control accessors ---------------------------------------------------
  // Each call looks the control up again.
  tk::Label& StaticText22() const;
  tk::Line& Line19() const;
  tk::Line& Line18() const;
  tk::Line& Line17() const;
  tk::Line& Line16() const;
  tk::Line& Line15() const;
  tk::Line& Line14() const;
  tk::Line& Line13() const;
  tk::Line& Line12() const;
  tk::Line& Line39() const;
  tk::Label& StaticText5() const;
  tk::Label& Ohm2() const;
  tk::Line& Line2() const;
  tk::Line& Line1() const;
  tk::TextField& HiSideREF(int64_t index) const;  // 0 .. 7
  tk::Canvas& KeyCA(int64_t index) const;         // 0 .. 63
  tk::TextField& KeyNameEF(int64_t index) const;  // 0 .. 63
  tk::TextField& ADResEF() const;
  tk::Label& StaticText1() const;
  tk::TextField& ADAccEF() const;
  tk::Label& StaticText2() const;
  tk::TextField& ADMaxImpEF() const;
  tk::Label& StaticText3() const;
  tk::Label& StaticText4() const;
  tk::TextField& NumColEF() const;
  tk::Label& StaticText7() const;
  tk::TextField& NumRowEF() const;
  tk::Label& StaticText8() const;
  tk::TextField& RPercent() const;
  tk::Label& StaticText9() const;
  tk::Label& StaticText12() const;
  tk::TextField& LoSideREF(int64_t index) const;  // 0 (bottom) .. 6
  tk::TextField& EVoltageEF() const;
  tk::Label& StaticText13() const;
  tk::TextField& ADOutputVoltageEF() const;
  tk::Label& StaticText14() const;
  tk::Label& StaticText15() const;
  tk::PushButton& PushButton1() const;
  tk::PopupMenu& SeriesPU() const;
  tk::Label& StaticText16() const;
  tk::TextField& RTempCoEF() const;
  tk::Label& WarningsST() const;
  tk::Label& StaticText17() const;
  tk::TextField& DeltaEF() const;
  tk::Label& StaticText19() const;
  tk::TextField& TempMaxEF() const;
  tk::TextField& TempMinEF() const;
  tk::Label& StaticText20() const;
  tk::Label& StaticText21() const;
  tk::GroupBox& OptimizeGB() const;
  tk::RadioButton& MinNumValRB() const;
  tk::RadioButton& MaxDistRB() const;
  tk::Line& Line4() const;
  tk::Line& Line5() const;
  tk::Line& Line6() const;
  tk::Line& Line7() const;
  tk::Line& Line8() const;
  tk::Line& Line9() const;
  tk::Line& Line10() const;
  tk::Line& Line11() const;
  tk::PushButton& CheckPB() const;
  tk::TextField& ADCntMaxEF() const;
  tk::CheckBox& ADHexCB() const;
  tk::Label& StaticText23() const;
  tk::Line& Line20() const;
  tk::Line& Line22() const;
  tk::Line& Line21() const;
  tk::Label& WorstST() const;
  tk::Line& Line25() const;
  tk::Line& Line24() const;
  tk::Line& Line26() const;
  tk::Line& Line27() const;
  tk::Line& Line28() const;
  tk::Line& Line41() const;
  tk::Line& Line42() const;
  tk::Line& Line388() const;
  tk::Line& Line311() const;
  tk::Line& Line322() const;
  tk::Line& Line333() const;
  tk::Line& Line323() const;
  tk::Line& Line395() const;
  tk::Line& Line396() const;
  tk::PushButton& GenCodePB() const;
  tk::Line& Line40() const;
  tk::TextField& ContactREF() const;
  tk::Label& ContactResistance() const;
  tk::Label& Ohm1() const;
  tk::TextField& ADCntMinEF() const;
  tk::Line& Line23() const;

  // --- control event handlers ----------------------------------------------
  // Each receives the control that raised the event (an array element arrives
  // as itself; its Index tells which one).
  void HiSideREF_Open(tk::TextField& sender);
  bool KeyCA_MouseDown(tk::Canvas& sender, int64_t x, int64_t y);
  void ADResEF_TextChange(tk::TextField& sender);
  void ADAccEF_TextChange(tk::TextField& sender);
  void ADMaxImpEF_TextChange(tk::TextField& sender);
  void NumColEF_TextChange(tk::TextField& sender);
  void NumColEF_Open(tk::TextField& sender);
  void NumRowEF_TextChange(tk::TextField& sender);
  void EVoltageEF_TextChange(tk::TextField& sender);
  void PushButton1_Action(tk::PushButton& sender);
  void SeriesPU_Change(tk::PopupMenu& sender);
  void SeriesPU_Open(tk::PopupMenu& sender);  // the same as SeriesPU_Change
  void MaxDistRB_Action(tk::RadioButton& sender);
  void CheckPB_Action(tk::PushButton& sender);
  void ADHexCB_Action(tk::CheckBox& sender);
  void GenCodePB_Action(tk::PushButton& sender);
  void ContactREF_Open(tk::TextField& sender);  // the same as NumColEF_Open

  // --- menu item accessors -------------------------------------------------
  // Items of the window's menu bar, looked up by name on every call; raise
  // tk::NilObjectError when the window shows no menu bar.
  std::shared_ptr<tk::MenuItem> HelpMenu() const;
  std::shared_ptr<tk::AppleMenuItem> HelpAboutTanzo() const;
  std::shared_ptr<tk::MenuItem> EditMenu() const;
  std::shared_ptr<tk::MenuItem> EditSelectAll() const;
  std::shared_ptr<tk::MenuItem> UntitledMenu0() const;
  std::shared_ptr<tk::MenuItem> EditClear() const;
  std::shared_ptr<tk::MenuItem> EditPaste() const;
  std::shared_ptr<tk::MenuItem> EditCopy() const;
  std::shared_ptr<tk::MenuItem> EditCut() const;
  std::shared_ptr<tk::MenuItem> UntitledMenu1() const;
  std::shared_ptr<tk::MenuItem> EditUndo() const;
  std::shared_ptr<tk::MenuItem> FileMenu() const;
  std::shared_ptr<tk::QuitMenuItem> FileQuit() const;
  std::shared_ptr<tk::MenuItem> FilePreferences() const;

  // --- the window's Open handler -------------------------------------------
  void Event_Open();

  // --- methods of the solver, the grid and the code generator ---------------
  double Evalue(double value, int64_t series, int64_t mode);
  std::string Double2HumanValue(double value, int64_t digits);
  double Human2Double(const std::string& text);
  void ClearResistors();
  bool CheckCalcRs();
  // Writes the resistor's highest and lowest value over tolerance (percent)
  // and temperature coefficient (ppm/°C) around the reference temperature.
  int64_t ValueTempCof(double& high, double& low, double resistance, double toleranceUp,
                       double toleranceDown, float referenceTemperature, double coefficientUp,
                       double coefficientDown, double highestTemperature, double lowestTemperature,
                       double term1, double term2);
  void ScanForMinDelta();
  int64_t CheckDiff(int64_t columns, int64_t rows);
  int64_t ADof(int64_t& upper, int64_t& lower, double voltage, int64_t bits, double accuracy,
               double reference);
  void KeyCount(int64_t& good, int64_t& overlapping);
  std::string GenCCode();
  int64_t GenCCodeTree(int64_t high, int64_t low, const std::string& indent, int64_t& line,
                       std::vector<std::string>& lines);
  // Rewrites MaxColumn and MaxRow from the keys present.
  void RecountKeyExtent();
  // Renumbers the default ("KeyPad_...") names of the present keys.
  void RenumberDefaultKeyNames();
  // Empties the readout's figures that no longer hold once a value they were
  // computed from changed: the A/D counts and the gap, and with `voltageToo`
  // the voltage. The next readout shows no gap.
  void ClearReadout(bool voltageToo);

  // Whether the window class handles the window event of that name ("Open",
  // "Layout", "CreateControls").
  bool IsEventImplemented(std::string_view eventName) const;

 protected:
  void EventOpen() override { Event_Open(); }

 private:
  void CreateGroup(int group);
};

// The open calculator window, or a new one (built and shown) when none is
// open. While the window is being built it returns that window.
TanzoWI& TanzoWIInstance();

// The element classes of the control arrays: a control constructed with its
// index, and nothing else of its own.
class TanzoWI_HiSideREF : public tk::TextField {
 public:
  explicit TanzoWI_HiSideREF(int64_t index);
  static constexpr std::string_view kClassName = "TanzoWI.HiSideREF";
  std::string ClassName() const override { return std::string(kClassName); }
  // Builds a complete element on its own: the class's default stream, the
  // Open hook to the window's HiSideREF_Open, Index 0, added to `window`
  // under "HiSideREF". The window must be a TanzoWI.
  static TanzoWI_HiSideREF& ConstructDefault(tk::Window& window);
};

class TanzoWI_LoSideREF : public tk::TextField {
 public:
  explicit TanzoWI_LoSideREF(int64_t index);
  static constexpr std::string_view kClassName = "TanzoWI.LoSideREF";
  std::string ClassName() const override { return std::string(kClassName); }
  // The class's default stream, Index 0, added under "LoSideREF".
  static TanzoWI_LoSideREF& ConstructDefault(tk::Window& window);
};

class TanzoWI_KeyNameEF : public tk::TextField {
 public:
  explicit TanzoWI_KeyNameEF(int64_t index);
  static constexpr std::string_view kClassName = "TanzoWI.KeyNameEF";
  std::string ClassName() const override { return std::string(kClassName); }
  // The class's default stream, Index 0, added under "KeyNameEF".
  static TanzoWI_KeyNameEF& ConstructDefault(tk::Window& window);
};

class TanzoWI_KeyCA : public tk::Canvas {
 public:
  explicit TanzoWI_KeyCA(int64_t index);
  static constexpr std::string_view kClassName = "TanzoWI.KeyCA";
  std::string ClassName() const override { return std::string(kClassName); }
  // Shows the empty key position, then the class's default stream, the
  // MouseDown hook to the window's KeyCA_MouseDown, Index 0, added under
  // "KeyCA". The window must be a TanzoWI.
  static TanzoWI_KeyCA& ConstructDefault(tk::Window& window);
};

}  // namespace tanzo
