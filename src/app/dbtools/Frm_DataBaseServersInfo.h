#pragma once
// Which database server the open administration runs on: its kind, its version as the server
// reports it, the database location and the attachments the server holds to the database now.

#include <string>

#include "ui/Frm_QuorvanelDialogs.h"

class THtmlLabel;

class TFrmDataBaseServersInfo : public TFrmQuorvanelOk {
  TL_CLASS(TFrmDataBaseServersInfo, TFrmQuorvanelOk)
public:
  explicit TFrmDataBaseServersInfo(TComponent *AOwner) : TFrmQuorvanelOk(AOwner) {}
  THtmlLabel *htmlLogo = nullptr;
  void FormCreate(TObject *Sender) override;

  // The body text for a server kind, version text and location (see FormCreate).
  static std::string Body(const std::string &kind, const std::string &version, const std::string &location,
                          int attachments);
  // "FIREBIRD" for the InterBase driver on a Firebird server, else the kind upper-cased.
  static std::string Kind(const std::string &serverKind, const std::string &version);
  static std::string LogoHtml(const std::string &kind);
};
