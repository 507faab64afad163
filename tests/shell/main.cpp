#include "test_shell.h"

#include "RunTestObjects.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runTestObjects<TestActivityLog, TestGenLib, TestAuxWindows, TestProjectDocument>(argc, argv);
}

// The meta-objects of the test classes compile with this file, which has
// the precompiled Qt Test header, not in a translation unit of their own.
#include "moc_test_shell.cpp"
