#pragma once
// "Selecteer de standaard printer voor Tamberlode": the printers the system knows, the current
// one chosen; OK makes the chosen printer the program's printer for the rest of the run (the
// choice is not stored).

#include "ui/Frm_QuorvanelDialogs.h"

class TRadioGroup;

class TfrmSelecteerPrinter : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmSelecteerPrinter, TFrmQuorvanelOkCancel)
public:
  explicit TfrmSelecteerPrinter(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TRadioGroup *rgPrinters = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;

protected:
  void BindComponents() override;
};

// The main window's "Printer (standaard) instellen": one dialog at a time; on OK the chosen
// printer becomes the program's printer.
void StandaardPrinterInstellen();
