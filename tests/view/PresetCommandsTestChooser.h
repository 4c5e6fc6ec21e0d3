#pragma once
// A file chooser that answers for the user: it records each request and gives the
// next prepared answer (a path, or nothing for Cancel); a question about replacing a
// file gets the prepared answer too.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "view/FileChooser.h"

class CScriptedChooser : public IFileChooser {
public:
    std::optional<std::string> Choose(const CFileRequest& request, QWidget*) override
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool ConfirmReplace(const std::string& path, QWidget*) override
    {
        replaceQuestions.push_back(path);
        return replaceAnswer;
    }
    void Answer(const std::string& path) { answers.push_back(path); }
    void Cancel() { answers.push_back(std::nullopt); }

    std::deque<std::optional<std::string>> answers;
    std::vector<CFileRequest> requests;
    std::vector<std::string> replaceQuestions; // the files the user was asked to replace
    bool replaceAnswer = true;
};
