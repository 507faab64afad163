#include "test_model.h"

#include "RunTestObjects.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runTestObjects<TestDeviceConfig, TestProjectModel>(argc, argv);
}

// The meta-objects of the test classes compile with this file, which has
// the precompiled Qt Test header, not in a translation unit of their own.
#include "moc_test_model.cpp"
