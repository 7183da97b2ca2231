#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a program the tests start as a separate process (varnokctl, module-sim).
struct TProgramRun {
  int ExitCode = -1;
  bool Crashed = true;  // also when it did not finish in time
  QString Out;
  QString Err;
  QStringList OutLines() const { return Out.split('\n', Qt::SkipEmptyParts); }
};

// Runs _Program with no input, in _WorkingDirectory when one is given; a run that outlasts
// _TimeoutMs is killed and counts as crashed.
inline TProgramRun RunProgram(const QString& _Program, const QStringList& _Args,
                              const QProcessEnvironment& _Environment = QProcessEnvironment::systemEnvironment(),
                              int _TimeoutMs = 90000, const QString& _WorkingDirectory = QString()) {
  QProcess l_Process;
  l_Process.setProcessEnvironment(_Environment);
  if (!_WorkingDirectory.isEmpty()) l_Process.setWorkingDirectory(_WorkingDirectory);
  l_Process.setStandardInputFile(QProcess::nullDevice());
  l_Process.start(_Program, _Args);
  TProgramRun l_Run;
  if (!l_Process.waitForFinished(_TimeoutMs)) {
    l_Process.kill();
    l_Process.waitForFinished();
    return l_Run;
  }
  l_Run.Crashed = l_Process.exitStatus() != QProcess::NormalExit;
  l_Run.ExitCode = l_Process.exitCode();
  l_Run.Out = QString::fromUtf8(l_Process.readAllStandardOutput());
  l_Run.Err = QString::fromUtf8(l_Process.readAllStandardError());
  return l_Run;
}
