#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        // Listing the tests happens at build and discovery time, where no display may exist.
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
#ifdef GLIMPLET_TEST_OFFSCREEN
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Glimplet"));
    QApplication::setApplicationName(QStringLiteral("Glimplet"));
    return RUN_ALL_TESTS();
}
