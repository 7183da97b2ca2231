#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "base/MainWindowInterface.h"

// A main window that remembers what the core asked of it; the core's main window for as
// long as it exists.
class TRecordingMainWindow : public TMainWindowInterface {
public:
  TRecordingMainWindow() { SetMainWindow(this); }
  ~TRecordingMainWindow() override { RemoveMainWindow(this); }
  TRecordingMainWindow(const TRecordingMainWindow&) = delete;
  TRecordingMainWindow& operator=(const TRecordingMainWindow&) = delete;

  bool IsOnScreen() const override { return OnScreen; }
  QString Caption() const override { return CaptionText; }
  void SetMode(TMMode _Mode, bool _AsBase) override { Modes.emplace_back(_Mode, _AsBase); }
  void SetBaseMode() override { ++BaseModeCalls; }
  void SetBackCustomEnableds() override { ++EnabledsCalls; }
  void SetConnectionParametersEnableds() override { ++PageEnablingCalls; }
  void SetConnectionStateIcon(TStatusIcon _Icon) override { Icons.push_back(_Icon); }
  void ForgetValidationError() override { ++ForgetValidationCalls; }
  void SetHelpSplitterVisible(bool _Visible) override { Splitter.push_back(_Visible); }
  void SetLeftHelpPanelVisible(bool _Visible) override { LeftPanel.push_back(_Visible); }

  // Mode requests that disabled the window without making it the base mode.
  int DisabledCount() const {
    int l_Count = 0;
    for (const auto& [l_Mode, l_AsBase] : Modes) l_Count += l_Mode == mDisabled && !l_AsBase ? 1 : 0;
    return l_Count;
  }

  bool OnScreen = true;
  QString CaptionText;
  std::vector<std::pair<TMMode, bool>> Modes;
  std::vector<TStatusIcon> Icons;
  std::vector<bool> Splitter;
  std::vector<bool> LeftPanel;
  int BaseModeCalls = 0;
  int EnabledsCalls = 0;
  int PageEnablingCalls = 0;
  int ForgetValidationCalls = 0;
};
