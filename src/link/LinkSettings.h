#pragma once

// What the link asks of the data model. The link cannot depend on it, so the data
// module installs itself at start-up; until then, and in tests and varnokctl, the
// headless answers hold. Every call comes on the user-interface thread.
class TLinkSettings {
public:
  virtual ~TLinkSettings() = default;

  // The CONNECTED setting.
  virtual bool IsConnected() const = 0;
  // The connection mode setting is USB; the USB connection opens only then.
  virtual bool IsUSBMode() const = 0;
  // Lets the data model empty its tables once the program is no longer connected.
  virtual void AllowEmptyTables() = 0;
};

// A program without a data model: connected while a link to a module is open, USB
// mode, and no tables to empty.
class THeadlessLinkSettings : public TLinkSettings {
public:
  bool IsConnected() const override;
  bool IsUSBMode() const override { return true; }
  void AllowEmptyTables() override {}
};

// The settings in use; the headless ones until the data module installs itself.
TLinkSettings& LinkSettings();
// Installs _Settings (not owned; nullptr restores the headless ones).
void SetLinkSettings(TLinkSettings* _Settings);
// Restores the headless ones when _Settings are the ones installed.
void RemoveLinkSettings(const TLinkSettings* _Settings);
