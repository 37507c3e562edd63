/*
 * Widens a QFileDialog to at least 800 pixels and, when Qt's own detail list is there, lets the
 * name column take the spare width while the other columns size to their contents.
 */
#include "FileDialogFit.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

void FitFileDialog(QDialog& dialog)
{
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (!files)
        return;
    constexpr int Width = 800;
    if (files->width() < Width)
        files->resize(Width, files->height());
    // The detail list of Qt's own dialog; a dialog of the desktop has none.
    auto* details = files->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView* header = details->header();
    // Turned off so that the last column does not stretch as well.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}
