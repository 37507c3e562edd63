#pragma once

#include "efile/IrsFileWriter.h"

#include <memory>

class TfrmQYWait;

// The desktop's answers to the IRS file writer: a meter while an existing file is read, and the
// append window with its payers.
class TDesktopMagQuestions final : public TMagFileQuestions
{
public:
    TDesktopMagQuestions();
    ~TDesktopMagQuestions() override;
    void scanStarted(qint64 records) override;
    void scanProgress(qint64 record) override;
    void scanEnded() override;
    bool confirmAppend(const TMagFileListing& listing) override;

    // Installs one instance for the whole program.
    static void install();

private:
    std::unique_ptr<TfrmQYWait> m_wait;
};
