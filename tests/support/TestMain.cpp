#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    // Listing the tests happens at discovery time, where no display may exist. GoogleTest takes its own
    // flags out of argv, so look before it does.
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
        listOnly = listOnly || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (listOnly)
        return RUN_ALL_TESTS();
#ifdef GLIMPLET_TEST_OFFSCREEN
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Glimplet"));
    QApplication::setApplicationName(QStringLiteral("Glimplet"));
    return RUN_ALL_TESTS();
}
