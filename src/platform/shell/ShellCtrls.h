#pragma once
// TShellListView: the entries of one folder as the desktop shows them: sub-folders first, then
// files, each with the desktop's icon for it, as large icons, small icons, a list or a report.
// A double click (or Enter) opens the entry with the desktop's program for it through the shell
// service; the view does not go down into a sub-folder, the desktop opens it.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

struct TShellListItem {
  std::string Name;  // as shown
  std::string Path;  // the whole path
  bool Folder = false;
  uintmax_t Size = 0;
};

class TShellListView : public TWinControl {
  TL_CLASS(TShellListView, TWinControl)
public:
  explicit TShellListView(TComponent *AOwner);
  ~TShellListView() override;

  // The folder shown; one that does not exist shows nothing.
  const std::string &Root() const { return FRoot; }
  void SetRoot(const std::string &Folder);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Style);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool Show);
  // Reads the folder again.
  void Refresh();

  int Count() const { return static_cast<int>(FItems.size()); }
  const TShellListItem &Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  int ItemIndex() const;
  void SetItemIndex(int Index);
  // True when the shown entry has an icon of the desktop (false before the view is shown).
  bool ItemHasIcon(int Index) const;
  // Opens the entry with the desktop's program for it; false when the desktop could not.
  bool ExecuteItem(int Index);

  // For the test kit: the native list of the current style (made when missing).
  void *ItemsWidget();

protected:
  void *CreateWidget(void *parentWidget) override;
  void DestroyWidget() override;

private:
  void Fill();
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  std::string FRoot;
  TViewStyle FViewStyle = vsIcon;
  bool FShowColumnHeaders = true;
  std::vector<TShellListItem> FItems;
};

namespace tl::test {
// A double click on the entry as a user gives it.
void DblClickShellItem(TShellListView *View, int Index);
} // namespace tl::test
