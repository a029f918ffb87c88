#include "platform/os/Automation.h"

#include <gtest/gtest.h>

#include <QString>
#include <utility>
#include <vector>

#include "platform/os/tests/SampleControl.h"

namespace {

using automation_test::SampleControl;

const orv::DispatchTable kTable = {
    {1, "ViewID", orv::DispKind::property},     {15, "Info", orv::DispKind::property},
    {34, "Activate", orv::DispKind::method},    {36, "Command", orv::DispKind::method},
    {50, "Half", orv::DispKind::method},        {3, "Update", orv::DispKind::event},
    {12, "UpdateActive", orv::DispKind::event},
};

TEST(AutomationTest, MethodsAreCalledByIdentifierOrByNameWithConvertedArguments) {
  SampleControl sample;
  EXPECT_EQ(orv::Invoke(sample, kTable, 36, {QString("MdlWalDrw")}), QVariant(QString("MdlWalDrw!")));
  EXPECT_EQ(orv::Invoke(sample, kTable, "command", {QString("Undo")}), QVariant(QString("Undo!")))
      << "names compare without regard to case";
  EXPECT_EQ(orv::Invoke(sample, kTable, 50, {QString("7")}), QVariant(3.5)) << "a text becomes the int parameter";

  const std::optional<QVariant> none = orv::Invoke(sample, kTable, 34);
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->isValid()) << "a void method gives no value";
  EXPECT_EQ(sample.activations, 1);

  EXPECT_FALSE(orv::Invoke(sample, kTable, 99)) << "not in the table";
  EXPECT_FALSE(orv::Invoke(sample, kTable, 36)) << "wrong argument count";
  EXPECT_FALSE(orv::Invoke(sample, kTable, 1)) << "a property is not a method";
}

TEST(AutomationTest, PropertiesAreReadAndWrittenByIdentifierOrByName) {
  SampleControl sample;
  EXPECT_TRUE(orv::SetProperty(sample, kTable, 1, 3));
  EXPECT_EQ(orv::GetProperty(sample, kTable, "viewid"), QVariant(3));
  EXPECT_EQ(orv::GetProperty(sample, kTable, 15), QVariant(QString("【壁の作成】 ")));
  EXPECT_FALSE(orv::SetProperty(sample, kTable, 15, QString("x"))) << "read-only";
  EXPECT_FALSE(orv::GetProperty(sample, kTable, 36)) << "a method is not a property";
}

TEST(AutomationTest, EventsReachTheSinkWithTheirIdentifiersAndArgumentsInOrder) {
  SampleControl sample;
  std::vector<std::pair<orv::DISPID, QVariantList>> heard;
  {
    orv::EventSink sink(sample, kTable,
                        [&](orv::DISPID id, const QVariantList& args) { heard.emplace_back(id, args); });
    emit sample.Update();
    orv::Invoke(sample, kTable, 36, {QString("Select")});
  }
  emit sample.Update();  // the sink is gone

  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, 3);
  EXPECT_TRUE(heard[0].second.isEmpty());
  EXPECT_EQ(heard[1].first, 12);
  EXPECT_EQ(heard[1].second, (QVariantList{QString("Select"), QString("Wal"), true}));
}

}  // namespace
