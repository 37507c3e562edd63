#pragma once

#include "FormLayout.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct FormImage
{
    QString formId;
    QByteArray emf;
};

// Draws a layout as an enhanced metafile through our writer: the header's frame is the page,
// one logical unit is .01 mm, texts sit on their baseline and tokens are wide-text records.
QByteArray drawFormImage(const FormLayout& layout);

// Every "*.form" file of the folder, in name order. FormLayoutError for a bad file or a form
// id that two files claim.
std::vector<FormImage> drawFormImages(const QString& layoutFolder);

// Writes the form-image database: table "Forms" with FormID (text 10, unique index
// IX_FORMID) and EMF (blob). The file is built beside and then replaces the old one as a
// whole, so a failed run leaves the previous database. Throws std::exception on failure.
void writeFormImageDatabase(const QString& databaseFile, const std::vector<FormImage>& images);
