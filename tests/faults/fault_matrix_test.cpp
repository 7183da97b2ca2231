#include <algorithm>
#include <memory>

#include "FaultMatrixFixture.h"
#include "link/DataTransferSlot.h"
#include "link/RecordRead.h"
#include "model/TextBuffer.h"
#include "transfer/RecordCommandOperations.h"

namespace {
using enum TOperationStatus;

const QString c_NewUser = QStringLiteral("Hibás Hanna");
const QString c_NewPhone = QStringLiteral("+36309998877");

// The request text of the user window at _First as this link asks for it.
QString UserWindow(TMatrixLink _Link, int _First) {
  return TRecordReader::WindowQuery(g_User, QStringLiteral("${name}&c$''"), _First,
                                    _Link == mlUSB ? TRecordReader::UsbWindowSize : TRecordReader::RelayWindowSize);
}

// The request a fault aims at: a read's second window, the add, the rule's second key.
QString TargetRequest(TMatrixLink _Link, TMatrixOperation _Operation) {
  switch (_Operation) {
    case moReadUsers:
      return UserWindow(_Link, _Link == mlUSB ? TRecordReader::UsbWindowSize : TRecordReader::RelayWindowSize);
    case moWriteUser:
      return QStringLiteral("VN => USR.ADD");
    case moReadRule:
    case moWriteRule:
      break;
  }
  return QStringLiteral("PROP => ") + QString::fromLatin1(DeviceSettingsList(tmUserAdmin)[1].m_Key);
}

// A module refusal of the target request, however the link carries it.
void ArmErrorReply(TFaultMatrixTest& _Test, TMatrixLink _Link, TMatrixOperation _Operation) {
  if (_Operation == moReadRule || _Operation == moWriteRule) {
    _Test.Module().SetKeyError(QString::fromLatin1(DeviceSettingsList(tmUserAdmin)[1].m_Key), TFaultMatrixTest::ErrorNumber);
  } else if (_Link == mlUSB) {
    // A read is refused at its second window, after the count and the first.
    _Test.Backend().Faults().SparedRequests = _Operation == moReadUsers ? 2 : 0;
    _Test.Backend().Faults().ErrorCode = TFaultMatrixTest::ErrorNumber;
    _Test.Backend().Faults().ErrorReplies = 2;
  } else {
    _Test.Server().AnswerRequests(TargetRequest(_Link, _Operation),
                                  QStringLiteral("CM\r\nERROR(%1)\r\n").arg(TFaultMatrixTest::ErrorNumber));
  }
}

// Frame faults act on the requests' slot only, so the status requests keep their pace.
TSimFaults& RequestFrames(TFaultMatrixTest& _Test) {
  _Test.Backend().Faults().FrameFaultSlot = TDataTransferSlot::SlotNumber;
  return _Test.Backend().Faults();
}

bool FramesLost(TFaultMatrixTest& _Test) { return _Test.Backend().FramesDropped() + _Test.Backend().FramesCorrupted() > 0; }

// Frame faults need an operation of many frames: the users read moves some 130, a rule
// or a user add a handful, which a loss of 1 in 10 would mostly miss.
const std::vector<TFaultRow> g_Rows = {
    {"FramesDroppedOneInTen", true, false, {moReadUsers}, 50, true, {osTimeOut},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation) { RequestFrames(_T).DropEveryNthFrame = 10; },
     FramesLost},
    {"FramesCorruptedOneInTen", true, false, {moReadUsers}, 50, true, {osTimeOut},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation) { RequestFrames(_T).CorruptEveryNthFrame = 10; },
     FramesLost},
    {"FramesDroppedInBursts", true, false, {moReadUsers}, 50, true, {osTimeOut},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation) {
       RequestFrames(_T).DropBurstFrames = 5;
       RequestFrames(_T).DropEveryNthFrame = 40;
     },
     FramesLost},
    // The module carries out the target request and its reply never comes; the slot asks
    // once more. Every operation ends with the exact data: an add refused as a duplicate
    // on the second asking is found in the module.
    {"ReplyLostOnce", true, false, {}, 50, true, {},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation _Operation) {
       _T.Backend().Faults().SparedRequests = _Operation == moReadUsers ? 2 : _Operation == moWriteUser ? 0 : 1;
       _T.Backend().Faults().SwallowReplies = 1;
     },
     [](TFaultMatrixTest& _T) { return _T.Backend().RepliesSwallowed() == 1; }},
    // The module is busy once: the target request's reply comes half a reply wait after
    // the wait ended, while the slot asks again. No reply may be taken for another's.
    {"OneReplyLate", true, false, {}, 50, true, {osTimeOut},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation _Operation) {
       _T.Backend().Faults().SparedRequests = _Operation == moReadUsers ? 2 : _Operation == moWriteUser ? 0 : 1;
       _T.Backend().Faults().LateReplies = 1;
       _T.Backend().Faults().LateReplyMs =
           (_Operation == moReadUsers ? TDataTransferSlot::WindowTimeOutMs : TDataTransferSlot::TimeOutMs) * 3 / 2;
     },
     [](TFaultMatrixTest& _T) { return _T.Backend().LateRepliesSent() == 1; }},
    // The read loses the device in its second window; a command once the module has run it.
    {"UnpluggedMidway", true, false, {}, 50, false, {osLinkLost, osTimeOut},
     0, true, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation _Operation) {
       RequestFrames(_T).UnplugAfterFrames = _Operation == moReadUsers ? 110 : _Operation == moReadRule ? 3 : 1;
     }},
    // The relay closes the connection at the target request; the module has run it. The
    // slot repeats an add that ran once logged in again: the module refuses it as a
    // duplicate, and the add asks the module whether it holds the user.
    {"RelayDroppedMidway", false, true, {}, 20, true, {osLinkLost, osTimeOut, osModuleError},
     seDuplicate, true, [](TFaultMatrixTest& _T, TMatrixLink _Link, TMatrixOperation _Operation) {
       _T.Server().Faults().RunBeforeDrop = true;
       _T.Server().DropWhenReceived(TargetRequest(_Link, _Operation));
     },
     // The slot or the read logged in again on a new connection.
     [](TFaultMatrixTest& _T) { return _T.Server().AcceptedConnections() > 1; }},
    {"LoginRefusedWrongPassword", false, true, {}, 20, false, {osLinkLost},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation) {
       ASSERT_TRUE(_T.LoginRefused(QStringLiteral("admin"), QStringLiteral("Kapu-2017"), 1));
     }},
    {"LoginRefusedNoPermission", false, true, {}, 20, false, {osLinkLost},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation) {
       ASSERT_TRUE(_T.LoginRefused(QStringLiteral("viewer"), QStringLiteral("csak-nezni"), 2));
     }},
    {"ModuleErrorReplies", true, true, {}, 1, false, {osModuleError}, TFaultMatrixTest::ErrorNumber, false, ArmErrorReply},
    // Every reply comes well after the link's longest wait.
    {"RepliesTooSlow", true, true, {}, 100, false, {osTimeOut, osLinkLost},
     0, true, [](TFaultMatrixTest& _T, TMatrixLink _Link, TMatrixOperation) {
       if (_Link == mlUSB)
         _T.Backend().Faults().ReplyDelayMs = 150 * 1000;
       else
         _T.Server().Faults().ReplyDelayMs = 45 * 1000;
     }},
    {"FloodingPeer", true, true, {}, 100, false, {osTimeOut, osLinkLost, osBadInput},
     0, true, [](TFaultMatrixTest& _T, TMatrixLink _Link, TMatrixOperation) {
       if (_Link == mlUSB)
         _T.Backend().Faults().FloodReplies = true;
       else
         _T.Server().Faults().FloodReplies = 2;
     }},
    {"RecordIndexStuck", true, true, {moReadUsers}, 1, false, {osBadInput},
     0, false, [](TFaultMatrixTest& _T, TMatrixLink, TMatrixOperation) { _T.Module().SetStuckRecordIndex(true); }},
};

std::vector<TMatrixCell> Cells() {
  std::vector<TMatrixCell> l_Cells;
  for (const TFaultRow& l_Row : g_Rows)
    for (const TMatrixLink l_Link : {mlUSB, mlRelay}) {
      if (!(l_Link == mlUSB ? l_Row.OnUSB : l_Row.OnRelay)) continue;
      for (const TMatrixOperation l_Operation : {moReadUsers, moWriteUser, moReadRule, moWriteRule})
        if (l_Row.Operations.empty() ||
            std::find(l_Row.Operations.begin(), l_Row.Operations.end(), l_Operation) != l_Row.Operations.end())
          l_Cells.push_back({&l_Row, l_Link, l_Operation});
    }
  return l_Cells;
}

std::string CellName(const ::testing::TestParamInfo<TMatrixCell>& _Info) {
  static const char* const l_Operations[] = {"ReadUsers", "WriteUser", "ReadRule", "WriteRule"};
  return std::string(_Info.param.Row->Name) + (_Info.param.Link == mlUSB ? "_USB_" : "_Relay_") +
         l_Operations[_Info.param.Operation];
}

QStringList Sorted(QStringList _List) {
  _List.sort();
  return _List;
}

bool IsPrefix(const QStringList& _Part, const QStringList& _Whole) {
  return _Part.size() <= _Whole.size() && _Whole.mid(0, _Part.size()) == _Part;
}
}  // namespace

class TFaultMatrix : public TFaultMatrixTest {
protected:
  std::unique_ptr<TOperation> Prepare(TMatrixOperation _Operation) {
    switch (_Operation) {
      case moReadUsers:
        return std::make_unique<TTableReadOperation>(*m_Model, g_User, QString(), tmSilent);
      case moWriteUser:
        // As the user dialog does: the row is posted, then written.
        m_Model->mdUser.Append();
        m_Model->User.NAME.SetAsString(c_NewUser);
        m_Model->User.PHONE_NUMBER.SetAsString(c_NewPhone);
        m_Model->mdUser.Post();
        return std::make_unique<TRecordWriteOperation>(*m_Model, g_User, StateInsert, true, false);
      case moReadRule:
        for (int i = 0; i < RuleKeys(); ++i) EXPECT_EQ(m_Module->SetSetting(RuleKey(i), NewRule().at(i)), seNone);
        return std::make_unique<TDeviceParametersOperation>(*m_Model, TTRead, tmUserAdmin);
      case moWriteRule:
        SetProgramRule(NewRule());
        return std::make_unique<TDeviceParametersOperation>(*m_Model, TTWrite, tmUserAdmin);
    }
    return nullptr;
  }

  // The data after the run: exactly the module's, or after a failure nothing the module
  // does not hold, and the program's table and the module agreeing.
  void CheckData(TMatrixOperation _Operation, const TOperationResult& _Result) {
    const bool l_Succeeded = _Result.Succeeded();
    switch (_Operation) {
      case moReadUsers:
        if (l_Succeeded)
          EXPECT_EQ(ProgramUsers(), ModuleUsers());
        else
          EXPECT_TRUE(IsPrefix(ProgramUsers(), ModuleUsers())) << ProgramUsers().join(", ").toStdString();
        return;
      case moWriteUser:
        if (_Result.Succeeded()) {
          EXPECT_TRUE(ModuleUsers().contains(c_NewUser + ' ' + c_NewPhone));
        } else {
          // The user dialog on a failed write: the new row goes when the dialog is left.
          m_Model->CancelUserOperation(m_Model->mdUser.State() != tsInsert);
        }
        if (_Result.OutcomeUnknown) {
          // The module could not be asked afterwards (unplugged, or still not answering):
          // the failure says so, and the program holds nothing the module lacks.
          EXPECT_TRUE(GetParam().Row->ReplyMayBeLost);
          const auto l_Messages = m_Ui.Messages();
          EXPECT_TRUE(std::any_of(l_Messages.begin(), l_Messages.end(), [](const auto& _Message) {
            return _Message.Text == TextBuffer().Text(QStringLiteral("pnlWriteOutcomeUnknown"));
          })) << "the user is not told that the outcome is unknown";
          for (const QString& l_User : ProgramUsers())
            EXPECT_TRUE(ModuleUsers().contains(l_User)) << l_User.toStdString();
          return;
        }
        EXPECT_EQ(Sorted(ProgramUsers()), Sorted(ModuleUsers())) << "the program's table and the module disagree";
        return;
      case moReadRule: {
        const QStringList l_Program = ProgramRule();
        if (l_Succeeded) {
          EXPECT_EQ(l_Program, NewRule());
        }
        for (int i = 0; i < RuleKeys(); ++i)
          EXPECT_TRUE(l_Program.at(i) == OldRule().at(i) || l_Program.at(i) == NewRule().at(i)) << l_Program.at(i).toStdString();
        return;
      }
      case moWriteRule: {
        const QStringList l_Module = ModuleRule();
        if (l_Succeeded) {
          EXPECT_EQ(l_Module, NewRule());
        }
        // Written in order up to the key that failed, nothing after it.
        bool l_Stopped = false;
        for (int i = 0; i < RuleKeys(); ++i) {
          const bool l_New = l_Module.at(i) == NewRule().at(i);
          EXPECT_TRUE(l_New || l_Module.at(i) == OldRule().at(i)) << l_Module.at(i).toStdString();
          EXPECT_FALSE(l_Stopped && l_New) << "key " << i << " written after a failed one";
          l_Stopped = l_Stopped || !l_New;
        }
        return;
      }
    }
  }
};

// Under every fault each operation ends, within a hard deadline, either with exactly the
// data the module holds or with a failure that says why; it accepts no value the module
// did not send, and after a failed write the program's table matches the module.
TEST_P(TFaultMatrix, EndsWithTheModulesDataOrACleanFailure) {
  const TMatrixCell& l_Cell = GetParam();
  const TFaultRow& l_Row = *l_Cell.Row;
  const std::unique_ptr<TOperation> l_Operation = Prepare(l_Cell.Operation);
  StartPump();
  l_Row.Arm(*this, l_Cell.Link, l_Cell.Operation);
  if (HasFatalFailure()) return;

  bool l_Hung = false;
  const TOperationResult l_Result = RunWithDeadline(*l_Operation, l_Hung);
  Calm();

  EXPECT_FALSE(l_Hung) << "still running after " << HardDeadlineMs << " ms";
  if (l_Row.Struck) {
    EXPECT_TRUE(l_Row.Struck(*this)) << "the fault never struck";
  }
  RecordProperty("outcome", l_Result.Text().toStdString());
  SCOPED_TRACE(l_Result.Text().toStdString());
  if (l_Result.Succeeded()) {
    EXPECT_TRUE(l_Row.MaySucceed) << "the fault went unnoticed";
  } else {
    EXPECT_NE(std::find(l_Row.Failures.begin(), l_Row.Failures.end(), l_Result.Status), l_Row.Failures.end());
    if (l_Result.Status == osModuleError) {
      // The USB slot takes no error number from a window reply.
      const bool l_Window = l_Cell.Link == mlUSB && l_Cell.Operation == moReadUsers;
      EXPECT_EQ(l_Result.ModuleError, l_Window ? 0u : l_Row.ModuleError);
    }
    if (l_Result.Status == osBadInput) {
      EXPECT_FALSE(l_Result.Reason.isEmpty());
    }
  }
  CheckData(l_Cell.Operation, l_Result);
}

INSTANTIATE_TEST_SUITE_P(Faults, TFaultMatrix, ::testing::ValuesIn(Cells()), CellName);
