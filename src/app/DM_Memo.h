#pragma once
// TDMMemo: replaces a text fragment in the stored texts of one origin of the notes table, in
// every text of that origin or only in the current one. Works on the base module's
// general-purpose query.

#include <string>

#include "db/DM_Quorvanel.h"

class TDMMemo : public TDMQuorvanel {
  TL_CLASS(TDMMemo, TDMQuorvanel)
public:
  explicit TDMMemo(TComponent *owner = nullptr) : TDMQuorvanel(owner) {}

  std::string SearchText;
  std::string ReplaceText;
  // 1: every text of the origin; 2: only the text TmId.
  int Scope = 1;
  int TmId = 0;
  int Origin = 0;

  // 0 when all went well, 1 when a replacement failed; then nothing of the run is kept and
  // LastError says why.
  int ReplaceInTexts();
  const std::string &LastError() const { return FLastError; }
  // The number of texts the last run wrote.
  int ChangedCount() const { return FChanged; }

private:
  void ReplaceInRow();
  std::string FLastError;
  int FChanged = 0;
};
