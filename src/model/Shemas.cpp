#include "base/Logger.h"
#include "model/MainDM.h"

bool TdmMain::AreValidShemas(const QString& _ShemaNames) {
  if (_ShemaNames.isEmpty()) return false;
  const QStringList l_Names = _ShemaNames.split(QLatin1Char(','));
  // Names each followed by a comma leave an empty last part, which is not a name.
  const qsizetype l_ToCheck = l_Names.size() > 1 ? l_Names.size() - 1 : l_Names.size();
  const TMemBookmark l_Bookmark = mdShemas.GetBookmark();
  bool l_Result = true;
  for (qsizetype i = 0; i < l_ToCheck && l_Result; ++i) {
    bool l_Found = false;
    for (mdShemas.First(); !mdShemas.Eof() && !l_Found; mdShemas.Next())
      l_Found = Shemas.NAME.AsString().compare(l_Names[i], Qt::CaseInsensitive) == 0;
    if (!l_Found) {
      Log(ltError, QStringLiteral("AreValidShemas # Failed"), QStringLiteral("Shema=") + l_Names[i]);
      l_Result = false;
    }
  }
  mdShemas.GotoBookmark(l_Bookmark);
  return l_Result;
}
