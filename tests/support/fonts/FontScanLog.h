#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

/*  What a font scan did, as the library preloaded into the process that scanned
    (tests/support/fonts/FontScanRecorder.cpp) wrote it into the file that LARKSPUR_FONT_SCAN_LOG
    named: the folders it opened, the faces it had FreeType open, and the files that FreeType was
    handed though they were no regular files.
*/
struct FontScanLog
{
    struct Opened
    {
        std::string identity; // device and inode
        int faceIndex;        // 0 for a folder
        std::string path;
    };

    std::vector<Opened> folders, faces;
    std::vector<std::string> notRegularFiles;

    /** The log in that file; empty where nothing was recorded. */
    static FontScanLog read (const juce::File& file)
    {
        FontScanLog log;
        std::ifstream lines (file.getFullPathName().toStdString());

        for (std::string line; std::getline (lines, line);)
        {
            std::vector<std::string> fields;
            std::istringstream split (line);

            for (std::string field; std::getline (split, field, '\t');)
                fields.push_back (field);

            if (fields.size() == 3 && fields[0] == "folder")
                log.folders.push_back ({ fields[1], 0, fields[2] });
            else if (fields.size() == 4 && fields[0] == "face")
                log.faces.push_back ({ fields[1], std::stoi (fields[2]), fields[3] });
            else if (fields.size() == 3 && fields[0] == "not-regular")
                log.notRegularFiles.push_back (fields[2]);
            else
                ADD_FAILURE() << "a line of the font scan's log that the recorder does not write: " << line;
        }

        return log;
    }

    /** A path of each folder opened more than once, or face opened more than once, however it was
        named. */
    static std::vector<std::string> openedMoreThanOnce (const std::vector<Opened>& opened)
    {
        std::map<std::pair<std::string, int>, int> counts;
        std::vector<std::string> found;

        for (const auto& each : opened)
            if (++counts[{ each.identity, each.faceIndex }] == 2)
                found.push_back (each.path);

        return found;
    }

    /** How many of the faces opened lie in the folder, as their paths name them. */
    int facesOpenedIn (const juce::File& folder) const
    {
        int count = 0;

        for (const auto& face : faces)
            count += isIn (face.path, folder) ? 1 : 0;

        return count;
    }

    /** The paths of the folders opened that are neither the folder nor in it. */
    std::vector<std::string> foldersOpenedOutside (const juce::File& folder) const
    {
        std::vector<std::string> outside;

        for (const auto& opened : folders)
            if (! isIn (opened.path, folder))
                outside.push_back (opened.path);

        return outside;
    }

private:
    static bool isIn (const std::string& path, const juce::File& folder)
    {
        return path.rfind (folder.getFullPathName().toStdString() + "/", 0) == 0;
    }
};
