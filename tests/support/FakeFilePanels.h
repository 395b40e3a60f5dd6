#pragma once

#include "platform/dialogs/FilePanels.h"

#include <QList>
#include <deque>

namespace glimplet {

// Answers panels from scripts (one per kind of panel, in order) and records the options of every panel
// shown. An empty script answers "cancelled".
class FakeFilePanels final : public FilePanels {
public:
    std::optional<QStringList> openFiles(const OpenPanelOptions& options, QWidget* = nullptr) override
    {
        openRequests.append(options);
        return next(openAnswers);
    }
    std::optional<QString> chooseFolder(const FolderPanelOptions& options, QWidget* = nullptr) override
    {
        folderRequests.append(options);
        return next(folderAnswers);
    }
    std::optional<QString> saveFile(const SavePanelOptions& options, QWidget* = nullptr) override
    {
        saveRequests.append(options);
        return next(saveAnswers);
    }

    std::deque<std::optional<QStringList>> openAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    QList<OpenPanelOptions> openRequests;
    QList<FolderPanelOptions> folderRequests;
    QList<SavePanelOptions> saveRequests;

private:
    template <typename T> static std::optional<T> next(std::deque<std::optional<T>>& script)
    {
        if (script.empty())
            return std::nullopt;
        std::optional<T> answer = script.front();
        script.pop_front();
        return answer;
    }
};

} // namespace glimplet
