#pragma once
// TvizDateEdit: the date edit with a calendar button that leaves on Tab like every other
// control of a window. TSelectLabel: a label with a raised edge, used as a clickable selector,
// that shows itself chosen after a double-click.

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"

class TvizDateEdit : public TDateEdit {
  TL_CLASS(TvizDateEdit, TDateEdit)
public:
  explicit TvizDateEdit(TComponent *AOwner);
  bool ExitOnTab() const { return FExitOnTab; }
  void SetExitOnTab(bool value) { FExitOnTab = value; }
  bool KeyDown(WORD &key, TShiftState shift) override;
  bool KeyPress(char &key) override;

private:
  bool FExitOnTab = true;
};

class TSelectLabel : public TLabel {
  TL_CLASS(TSelectLabel, TLabel)
public:
  explicit TSelectLabel(TComponent *AOwner);
  bool Selected = false;
  void DblClick() override;
  // Draws the label's edge on any canvas at its origin, as Paint does.
  void PaintEdge(TCanvas *canvas) const;

protected:
  void Paint() override;
};
