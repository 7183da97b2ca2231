#include <gtest/gtest.h>

#include "model/MainDM.h"

namespace {

// Each handle, in declaration order, is the table's field at that position under the
// handle's own name, and the table has no field the declaration lacks.
template <class TFields>
void ExpectHandlesMatchTable(TMemTable& _Table, TFields& _Fields) {
  int l_Index = 0;
  _Fields.ForEach([&](const char* _Name, TMemField& _Field) {
    SCOPED_TRACE((_Table.Name() + '.' + QString::fromLatin1(_Name)).toStdString());
    EXPECT_TRUE(_Field.Exists());
    EXPECT_EQ(_Field.Table(), &_Table);
    EXPECT_EQ(_Field.Index(), l_Index);
    if (l_Index < _Table.FieldCount()) {
      EXPECT_EQ(_Table.FieldDef(l_Index).m_Name.toStdString(), _Name);
    }
    ++l_Index;
  });
  EXPECT_EQ(_Table.FieldCount(), l_Index) << _Table.Name().toStdString();
}

TEST(FieldHandles, EveryHandleIsTheTablesFieldAtItsIndex) {
  TdmMain l_Dm;
#define MD_EXPECT_HANDLES(_Table, _Fields, _List) ExpectHandlesMatchTable(l_Dm._Table, l_Dm._Fields);
  MD_TABLES(MD_EXPECT_HANDLES)
#undef MD_EXPECT_HANDLES
}

TEST(FieldHandles, DeclaredFieldNameIsTheMembersName) {
  EXPECT_EQ(DeclaredFieldName(&TDeviceStatusFields::DEVICE_ID), QStringLiteral("DEVICE_ID"));  // first
  EXPECT_EQ(DeclaredFieldName(&TDeviceStatusFields::IN3D), QStringLiteral("IN3D"));
  EXPECT_EQ(DeclaredFieldName(&TDeviceStatusFields::IRIP), QStringLiteral("IRIP"));  // last
  EXPECT_EQ(DeclaredFieldName(&TShemasFields::HOL_TEXT), QStringLiteral("HOL_TEXT"));
}

}  // namespace
