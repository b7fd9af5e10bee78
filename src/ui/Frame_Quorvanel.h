#pragma once
// TFrame_Quorvanel: one filter of a column of filters - a search grid over a small query (key
// and description of a table) with the check boxes "Afdeling" and "Allemaal" above it. The
// planning windows make one per filter at run time, name it "Frame" and a number, and give it
// its query and columns.

#include <string>

#include "ui/Frm_Quorvanel.h"

class TCheckBox;
class TDataSource;
class TDBSearchGrid;
class TPanel;
class TUniQvQuery;

class TFrame_Quorvanel : public TFrmQuorvanel {
  TL_CLASS(TFrame_Quorvanel, TFrmQuorvanel)
public:
  explicit TFrame_Quorvanel(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TPanel *Pnl_Filter = nullptr;
  TPanel *Pnl_FilterHeader = nullptr;
  TCheckBox *Cbx_Filter = nullptr;
  TCheckBox *Cbx_AllFilter = nullptr;
  TDBSearchGrid *DBS_Filter = nullptr;

  TUniQvQuery *FilterQuery = nullptr;
  TDataSource *FilterSource = nullptr;

  // Makes the filter's query on that logical database and session with SQL as its first line,
  // and the data source the grid shows. A second call replaces both.
  void CreateFilterQuery(const std::string &DatabaseName, const std::string &SessionName, const std::string &SQL);
  void AddFilterSQL(const std::string &Line);
  void AddFilterColumn(const std::string &Title, const std::string &FieldName, int Width);
  void SetFilterDataSource(TDataSource *Source);

protected:
  void BindComponents() override;
};
