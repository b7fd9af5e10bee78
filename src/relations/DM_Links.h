#pragma once
// TDMLinks: links between two relations with a user-defined link type (descriptions "LNK"). A
// link has no direction in the lists: a relation sees every link it stands in.

#include <memory>
#include <string>

#include "db/DM_Quorvanel.h"

class TDataSource;
class TStringList;
class TStrings;
class TUniQvQuery;

class TDMLinks : public TDMQuorvanel {
  TL_CLASS(TDMLinks, TDMQuorvanel)
public:
  explicit TDMLinks(TComponent *owner = nullptr);
  TUniQvQuery *qryLinks = nullptr, *qryGetLinks = nullptr;
  TDataSource *dsLinks = nullptr;

  int LinkID() const;
  void OpenLinks(int relationId);
  int CountLinksOfType(int typeValue);
  // "id=name" per link of the relation, naming the other relation.
  std::unique_ptr<TStringList> GetLinkedRelations(int relationId);
  static std::unique_ptr<TStringList> RelationKindNames();
  void GetRelationInfo(int relationId, int &kind, std::string &name, std::string &kindName);
  // -1 inserts a new link; its LNK_ID.
  int SaveLink(int linkId, int typeValue, int relationId1, int relationId2);
  void DeleteLink(int linkId);
  int AddLinkType(const std::string &description);
  void DeleteLinkType(int typeValue);
  void GetPresentRelationKinds(TStrings *items);
  // True when the link does not exist.
  bool GetLinkType(int linkId, int &typeValue, std::string &description);
  void GetLinkTypes(TStrings *items);
};
