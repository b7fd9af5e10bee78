#include "ui/controls/DBEPuntKomma.h"

#include "platform/vcl/Forms.h"

TL_IMPLEMENT_COMPONENT(TDBEPuntKomma, TDBEdit)
static const bool tl_dbepuntkomma_registered = (RegisterClass(TDBEPuntKomma::StaticClass()), true);

TDBEPuntKomma::TDBEPuntKomma(TComponent *AOwner) : TDBEdit(AOwner) {}

bool TDBEPuntKomma::KeyPress(char &key) {
  if (key == '.') key = ',';
  return TDBEdit::KeyPress(key);
}

void TDBEPuntKomma::DoEnter() {
  TDBEdit::DoEnter();
  TDataSource *source = DataSource();
  TDataSet *data = source ? source->DataSet() : nullptr;
  if (!data) return;
  // A record that cannot be edited says why; the focus stays here all the same.
  try {
    if (data->State() != dsEdit && data->State() != dsInsert) data->Edit();
  } catch (const std::exception &e) {
    Application->ShowException(e);
  }
}
