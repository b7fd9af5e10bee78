#pragma once
// TFrmConvertAddresses ("Splitsen van huisnummer en huisnummertoevoeging"): the proposals of the
// address converter, ticked and accepted; mode 0 splits house numbers, mode 1 street and house
// number. RunAddressConversion is what the relations module window's two actions do.

#include <memory>
#include <string>

#include "relations/un_AddressConverter.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TComboBox;
class TDataSource;
class TkbmMemTable;
class TvizDBGrid;

class TFrmConvertAddresses : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFrmConvertAddresses, TFrmQuorvanelOkCancel)
public:
  explicit TFrmConvertAddresses(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  ~TFrmConvertAddresses() override;

  TComboBox *cbRelationFilter = nullptr;
  TvizDBGrid *cxAddresses = nullptr;

  void FormCreate(TObject *Sender) override;
  void SetMode(int Mode);
  void cbRelationFilterClick(TObject *Sender);
  // Save the ticked rows; the answer names the rows another user changed meanwhile.
  std::string WriteHouseNumbers();
  std::string WriteStreetsAndNumbers();
  TkbmMemTable *WorkingTable() const { return FTable.get(); }
  int Mode() const { return FMode; }

protected:
  void BindComponents() override;

private:
  void Reload();
  std::unique_ptr<TkbmMemTable> FTable;
  TDataSource *FSource = nullptr;
  std::unique_ptr<TAddressConverter> FConverter;
  std::string FFilter;
  int FMode = 0;
};

// Mode 0 house numbers, 1 streets and house numbers: finds the addresses to split, opens the
// window, saves on OK and tells the user. True when addresses were split.
bool RunAddressConversion(int Mode);
