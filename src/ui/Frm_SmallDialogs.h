#pragma once
// Small dialogs several modules share: the insert dialog (a number, a name or a start date for
// a new item), the date dialog with its month calendar, the folder chooser and the language
// dialog through which the main window changes the user's language.

#include <functional>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TMaskEdit;
class TDateEdit;
class TLabel;
class TComboBox;

class TFrmInvoeg : public TForm {
  TL_CLASS(TFrmInvoeg, TForm)
public:
  explicit TFrmInvoeg(TComponent *AOwner) : TForm(AOwner) {}
  TButton *Ok = nullptr;
  TButton *Cancel = nullptr;
  TPanel *pnlNaam = nullptr, *pnlStartDate = nullptr, *pnlMaskEdit = nullptr;
  TLabel *Lb_naam = nullptr, *Label1 = nullptr, *Lbl_naam = nullptr;
  TMaskEdit *InvoegEdit = nullptr, *MaskEdit1 = nullptr;
  TDateEdit *cxdConStartdate = nullptr;
  // Kind: the translated kind of item ("Contract").
  void SetCaptions(const std::string &Kind);
  int ShowModal() override;
  void OkClick(TObject *Sender);
  void CancelClick(TObject *Sender);

protected:
  void CreateComponents() override;
};

// The class library's month calendar under the name the date dialog's resource gives it.
class TQvMonthCalender : public TMonthCalendar {
  TL_CLASS(TQvMonthCalender, TMonthCalendar)
public:
  explicit TQvMonthCalender(TComponent *AOwner) : TMonthCalendar(AOwner) {}
};

using TDateSelectedEvent = std::function<void(TObject *Sender, TDateTime Date)>;

class TFrmDateEdit : public TFrmQuorvanel {
  TL_CLASS(TFrmDateEdit, TFrmQuorvanel)
public:
  explicit TFrmDateEdit(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TQvMonthCalender *MCal = nullptr;
  bool DateClicked = false;
  bool CloseAfterSelect = true;
  TDateSelectedEvent OnDateSelected;
  void SetMultiSelect(bool Value);
  void FormCreate(TObject *Sender) override;
  void MCalMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MCalDblClick(TObject *Sender);

protected:
  void BindComponents() override;
};

class TOpenDir {
public:
  // Asks for a folder, starting at Path; on OK Path becomes the chosen folder with a trailing
  // path delimiter and the result is true; otherwise Path stays as it was.
  bool SelectFolder(std::string &Path);
};

class TfrmLanguageSelector : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmLanguageSelector, TFrmQuorvanelOkCancel)
public:
  explicit TfrmLanguageSelector(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TComboBox *cbLanguage = nullptr;
  int GetLanguageIndex() const;
  void SetLanguageIndex(int Index);
  void FormCreate(TObject *Sender) override;
  // The language and country of a line of the list (false for a line that is not there), and
  // the line of a language and country (-1 when the list does not hold it).
  bool RegionAt(int Index, std::string &Language, std::string &Country) const;
  int IndexOfRegion(const std::string &Language, const std::string &Country) const;

protected:
  void BindComponents() override;

private:
  std::vector<std::pair<std::string, std::string>> FRegions; // per line: language, country
};
