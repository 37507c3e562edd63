#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What Form 4804 takes from an IRSTAX file: its T record and its number of B records.
struct T4804Values
{
    QString Year;
    QString TIN;
    QString ControlCode;
    QString TransmitterName1, TransmitterName2;
    QString CompanyName1, CompanyName2;
    QString Address, City, State, Zip;
    QString ContactName, ContactTelephone, ContactEmail;
    QString FileNameNumber;
    int BRecords = 0;
    // 0 original, 1 test, 2 replacement, 3 correction.
    int TypeOfFiles = 0;
};

// The text a Form 4804 token prints (upper-cased but the e-mail); a token the form does not
// know prints as itself, upper-cased. In real-time mode the TIN and the file-name number stay
// empty.
QString Form4804Text(const QString& text, const T4804Values& values, bool realTimeMode);

// The file-name number of Form 4804: from "999" on, 13 characters (blank-filled); empty when
// the name holds no "999".
QString Form4804FileNameNumber(const QString& fileName);

// One node of the viewer's tree below a type of return: a payer (A record) with its payees
// (B records), each linked to its record number.
struct TMagTreeNode
{
    QString text;
    int record = 0;
    QList<TMagTreeNode> children;
};

// An IRSTAX file read for viewing: its records (T, A, B, C, K and F lines, numbered from 1),
// the pages of the record list, the tree of types of return, payers and payees, and the
// Form 4804 values.
class TMagViewerFile
{
public:
    static constexpr int RecordLength = 750;
    static constexpr int PageSize = 2048;

    // The tree's types of return, in order; "UNKNOWN" last.
    static const QStringList& TypeNames();

    // Whether a file looks like a Publication 1220 file: a size that is a multiple of 750, a
    // T record first, numbered 00000001.
    static bool Complies(const QString& fileName);

    // Reads the file; lineRead is called once per line. False when it cannot be opened.
    bool load(const QString& fileName, const std::function<void()>& lineRead = {});

    QString fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }
    int recordCountPlusOne() const { return int(m_fileSize / RecordLength) + 1; }
    int lastPage() const { return m_lastPage; }
    int recordCount() const { return int(m_records.size()); }
    // Record n (1-based) as its text, the line end dropped.
    QString record(int number) const;

    // The page that shows record n, never beyond the last page.
    int pageOf(int recordNumber) const;
    // The first and last record numbers of page p; the last page reaches the end of the file.
    int pageFirst(int page) const;
    int pageLast(int page) const;

    // The payers under each type of return (index into TypeNames()).
    const std::vector<QList<TMagTreeNode>>& tree() const { return m_tree; }
    const T4804Values& form4804() const { return m_4804; }

    // The lines of the Properties box.
    QString properties(const QDateTime& created) const;

private:
    void collect4804(const QByteArray& line);
    void addToTree(const QByteArray& line, int number);

    QString m_fileName;
    qint64 m_fileSize = 0;
    int m_lastPage = 0;
    std::vector<QByteArray> m_records;
    std::vector<QList<TMagTreeNode>> m_tree;
    int m_lastType = -1;
    T4804Values m_4804;
};
