// The control report and register rows register themselves by their types' report files: a
// type whose entry window is built (its descriptor lists its files) has both, another neither,
// and each row is its own type's.
#include "reports/ControlReport.h"
#include "core/FormTypeTable.h"
#include "forms/FormDescriptor.h"
#include "reports/RegisterListing.h"

TEST(ControlReportRows, EachBuiltTypeHasItsOwnControlReportAndRegister)
{
    for (int type = 0; type < ReturnTypeCount; ++type) {
        const TFormDescriptor& d = *FormDescriptorOf(type);
        const std::string name = d.typeName().toStdString();
        const bool built = d.files.has_value();
        const TControlReportLayout* layout = ControlReportLayout(type);
        ASSERT_EQ(built, layout != nullptr) << name;
        EXPECT_EQ(built, !RegisterFormName(type).isEmpty()) << name;
        if (!built)
            continue;
        EXPECT_EQ(type, layout->formType) << name;
        EXPECT_TRUE(
            QString::fromLatin1(layout->title).startsWith(d.typeName(), Qt::CaseInsensitive))
            << name;
        if (const TRegisterRow* row = RegisterRow(type)) {
            EXPECT_EQ(type, row->formType) << name;
            EXPECT_TRUE(
                QString::fromLatin1(row->title).startsWith(d.typeName(), Qt::CaseInsensitive))
                << name;
        }
    }
}
