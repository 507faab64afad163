#include "ui/common/TConfigEditorPage.h"

#include "moc_TConfigEditorPage.cpp"
