// Writes SourceModels.cpp and DestinationModels.cpp from the catalogue's data files (see README.md).

#include "catalogue/HeadphoneModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using CsvRecord = std::vector<std::string>;

[[noreturn]] void fail (const std::string& message)
{
    std::cerr << "LarkspurCatalogueGenerator: " << message << '\n';
    std::exit (EXIT_FAILURE);
}

/** Comma-separated fields, a field in double quotes may hold commas and doubled quotes. */
CsvRecord splitCsvLine (const std::string& line, const std::string& where)
{
    CsvRecord fields (1);
    bool quoted = false;

    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];

        if (quoted)
        {
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else
                quoted = false;
        }
        else if (c == '"')
            quoted = true;
        else if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }

    if (quoted)
        fail (where + ": unterminated quoted field");

    return fields;
}

/** A data file as named columns: the first line names them. */
struct CsvTable
{
    std::string path;
    CsvRecord header;
    std::vector<CsvRecord> records;

    std::size_t column (const std::string& name) const
    {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name)
                return i;

        fail (path + ": no column \"" + name + "\"");
    }
};

CsvTable readCsv (const std::string& path)
{
    std::ifstream stream (path, std::ios::binary);

    if (! stream)
        fail ("cannot read " + path);

    CsvTable table { path, {}, {} };
    std::string line;

    for (int lineNumber = 1; std::getline (stream, line); ++lineNumber)
    {
        if (! line.empty() && line.back() == '\r')
            line.pop_back();

        if (line.empty())
            continue;

        const auto where = path + ":" + std::to_string (lineNumber);
        auto fields = splitCsvLine (line, where);

        if (table.header.empty())
        {
            table.header = std::move (fields);
            continue;
        }

        if (fields.size() != table.header.size())
            fail (where + ": " + std::to_string (fields.size()) + " fields, the header names "
                  + std::to_string (table.header.size()));

        table.records.push_back (std::move (fields));
    }

    return table;
}

/** A measured response as the two-decimal texts of the data file, with their values. */
struct Response
{
    std::array<std::string, responsePointCount> texts;
    std::array<double, responsePointCount> values;
};

bool isTwoDecimalText (const std::string& text)
{
    const auto digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    const auto length = std::strlen (digits);

    if (length < 4 || digits[length - 3] != '.')
        return false;

    for (std::size_t i = 0; i < length; ++i)
        if (i != length - 3 && (digits[i] < '0' || digits[i] > '9'))
            return false;

    return true;
}

Response neutralResponse()
{
    Response response;
    response.texts.fill ("0.00");
    response.values.fill (0.0);
    return response;
}

/** Rounds to twelve decimals the way a conversion to decimal text and back does. */
double roundToTwelveDecimals (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.12f", value);
    return std::strtod (text, nullptr);
}

/** The level at a band frequency: log-frequency interpolation between the two neighbouring points
    of the stored grid, each logarithm taken by itself, rounded to twelve decimals. */
double bandLevel (const Response& response, double frequency)
{
    int i = 0;

    while (i + 2 < responsePointCount && responseFrequencies[(size_t) i + 1] <= frequency)
        ++i;

    const auto f1 = responseFrequencies[(size_t) i];
    const auto f2 = responseFrequencies[(size_t) i + 1];
    const auto r1 = response.values[(size_t) i];
    const auto r2 = response.values[(size_t) i + 1];
    const auto t = (std::log (frequency) - std::log (f1)) / (std::log (f2) - std::log (f1));

    return roundToTwelveDecimals (r1 + t * (r2 - r1));
}

/** The shortest of the twelve-decimal texts that reads back as exactly this value. */
std::string bandLevelText (double level)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.12f", level);
    std::string result (text);

    while (result.back() == '0' && result[result.size() - 2] != '.')
        result.pop_back();

    const auto readBack = std::strtod (result.c_str(), nullptr);

    if (std::memcmp (&readBack, &level, sizeof (double)) != 0)
        fail ("band level " + result + " does not read back as the value it was written from");

    return result;
}

/** The measurements of both files by model id: each measured or unmeasured model once. */
struct Measurements
{
    std::map<std::string, std::pair<std::string, Response>> byId;
    std::set<std::string> used;

    const Response& forModel (const std::string& id, const std::string& name)
    {
        const auto found = byId.find (id);

        if (found == byId.end())
            fail ("model id " + id + " is neither in catalogue-responses.csv nor in catalogue-unmeasured.csv");

        if (found->second.first != name)
            fail ("model id " + id + " is named \"" + found->second.first + "\" in the measurement files but \""
                  + name + "\" in the table");

        used.insert (id);
        return found->second.second;
    }

    void add (const std::string& id, const std::string& name, const Response& response, const std::string& where)
    {
        if (! byId.emplace (id, std::make_pair (name, response)).second)
            fail (where + ": model id " + id + " appears a second time in the measurement files");
    }
};

Measurements readMeasurements (const std::string& dataFolder)
{
    Measurements measurements;

    const auto measured = readCsv (dataFolder + "/catalogue-responses.csv");
    const auto idColumn = measured.column ("id");
    const auto nameColumn = measured.column ("name");
    const auto firstValueColumn = measured.column ("r0");

    if (measured.column ("r" + std::to_string (responsePointCount - 1)) != firstValueColumn + responsePointCount - 1)
        fail (measured.path + ": the columns r0 to r" + std::to_string (responsePointCount - 1) + " must stand together");

    for (const auto& record : measured.records)
    {
        Response response;

        for (std::size_t k = 0; k < (size_t) responsePointCount; ++k)
        {
            const auto& text = record[firstValueColumn + k];

            if (! isTwoDecimalText (text))
                fail (measured.path + ": model id " + record[idColumn] + " has \"" + text
                      + "\" at r" + std::to_string (k) + ", not a number with two decimals");

            response.texts[k] = text;
            response.values[k] = std::strtod (text.c_str(), nullptr);
        }

        measurements.add (record[idColumn], record[nameColumn], response, measured.path);
    }

    // Until a model is measured it is neutral: chosen on either side it changes nothing.
    const auto unmeasured = readCsv (dataFolder + "/catalogue-unmeasured.csv");

    for (const auto& record : unmeasured.records)
        measurements.add (record[unmeasured.column ("id")], record[unmeasured.column ("name")], neutralResponse(), unmeasured.path);

    return measurements;
}

struct TableRow
{
    std::string id, name, brand, measuredBy, rig;
    char grade = 'A';
    FormFactor formFactor = FormFactor::overEar;
    int consumerCheck = 0;
    Response response;
    std::array<double, bandCount> bandLevels {};
};

FormFactor formFactorOfKindWord (const std::string& word, const std::string& where)
{
    for (auto formFactor : { FormFactor::overEar, FormFactor::inEar, FormFactor::earbud })
        if (word == kindWord (formFactor))
            return formFactor;

    fail (where + ": \"" + word + "\" is not a kind word");
}

/** The rows of one table file. A row with a source row repeats that row of sourceRows, all but its
    consumer-check flag; every other row takes its measurement by id. */
std::vector<TableRow> readTable (const std::string& path, int rowCount, Measurements& measurements,
                                 const std::vector<TableRow>* sourceRows)
{
    const auto table = readCsv (path);

    if ((int) table.records.size() != rowCount)
        fail (path + ": " + std::to_string (table.records.size()) + " rows, the table has " + std::to_string (rowCount));

    std::vector<TableRow> rows;

    for (const auto& record : table.records)
    {
        const auto where = path + ", row " + std::to_string (rows.size());
        TableRow row;
        row.id = record[table.column ("id")];
        row.name = record[table.column ("name")];
        row.brand = record[table.column ("brand")];
        row.measuredBy = record[table.column ("measuredBy")];
        row.rig = record[table.column ("rig")];
        row.formFactor = formFactorOfKindWord (record[table.column ("formFactor")], where);

        const auto& grade = record[table.column ("grade")];
        const auto& consumerCheck = record[table.column ("consumerCheck")];

        if (grade != "A" && grade != "B")
            fail (where + ": grade \"" + grade + "\" is neither A nor B");

        if (consumerCheck != "0" && consumerCheck != "1")
            fail (where + ": consumerCheck \"" + consumerCheck + "\" is neither 0 nor 1");

        row.grade = grade[0];
        row.consumerCheck = consumerCheck == "1" ? 1 : 0;

        const auto sourceRowText = sourceRows != nullptr ? record[table.column ("sourceRow")] : std::string();

        if (! sourceRowText.empty())
        {
            const auto sourceRow = std::atoi (sourceRowText.c_str());

            if (std::to_string (sourceRow) != sourceRowText || sourceRow < 0 || sourceRow >= (int) sourceRows->size())
                fail (where + ": no source row " + sourceRowText);

            const auto& repeated = (*sourceRows)[(size_t) sourceRow];

            if (repeated.id != row.id || repeated.name != row.name || repeated.brand != row.brand
                || repeated.measuredBy != row.measuredBy || repeated.rig != row.rig
                || repeated.grade != row.grade || repeated.formFactor != row.formFactor)
                fail (where + ": differs from source row " + sourceRowText + " that it repeats");

            const auto consumerCheckOfThisTable = row.consumerCheck;
            row = repeated;
            row.consumerCheck = consumerCheckOfThisTable;
        }
        else
        {
            row.response = measurements.forModel (row.id, row.name);

            for (std::size_t b = 0; b < (size_t) bandCount; ++b)
                row.bandLevels[b] = bandLevel (row.response, bandFrequencies[b]);
        }

        rows.push_back (row);
    }

    return rows;
}

/** A C++ string literal of UTF-8 text; bytes outside ASCII as octal escapes, so that the source
    reads the same under any compiler's idea of the source character set. */
std::string stringLiteral (const std::string& text)
{
    std::string literal = "\"";

    for (const auto c : text)
    {
        const auto byte = (unsigned char) c;

        if (c == '"' || c == '\\')
            (literal += '\\') += c;
        else if (byte < 0x20 || byte >= 0x7f)
        {
            char escape[8];
            std::snprintf (escape, sizeof (escape), "\\%03o", byte);
            literal += escape;
        }
        else
            literal += c;
    }

    return literal + "\"";
}

const char* formFactorName (FormFactor formFactor)
{
    switch (formFactor)
    {
        case FormFactor::inEar: return "FormFactor::inEar";
        case FormFactor::earbud: return "FormFactor::earbud";
        case FormFactor::overEar: break;
    }

    return "FormFactor::overEar";
}

std::string tableSource (const std::string& tableName, const char* countName, const std::vector<TableRow>& rows)
{
    std::ostringstream out;
    out << "// Generated by catalogue/generator from the files in catalogue/data: do not edit by hand.\n"
           "// catalogue/generator/README.md says how to regenerate it.\n"
           "\n"
           "#include \"catalogue/HeadphoneModel.h\"\n"
           "\n"
           "// clang-format off\n"
        << "constexpr std::array<HeadphoneModel, " << countName << "> " << tableName << " {{\n";

    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const auto& row = rows[r];
        out << "    // row " << r << "\n"
            << "    { " << stringLiteral (row.id) << ", " << stringLiteral (row.name) << ", "
            << stringLiteral (row.brand) << ", " << stringLiteral (row.measuredBy) << ", "
            << stringLiteral (row.rig) << ", '" << row.grade << "', " << formFactorName (row.formFactor) << ", "
            << (row.formFactor == FormFactor::overEar ? 0 : 1) << ", " << row.consumerCheck << ",\n"
            << "      {";

        for (std::size_t b = 0; b < (size_t) bandCount; ++b)
            out << (b == 0 ? " " : ", ") << bandLevelText (row.bandLevels[b]);

        out << " },\n      {";

        for (std::size_t k = 0; k < (size_t) responsePointCount; ++k)
            out << (k == 0 ? " " : (k % 12 == 0 ? ",\n        " : ", ")) << row.response.texts[k];

        out << " } }" << (r + 1 < rows.size() ? "," : "") << "\n";
    }

    out << "}};\n"
           "// clang-format on\n";
    return out.str();
}

void writeFile (const std::string& path, const std::string& contents)
{
    std::ofstream stream (path, std::ios::binary | std::ios::trunc);
    stream << contents;

    if (! stream.flush())
        fail ("cannot write " + path);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
        fail ("usage: LarkspurCatalogueGenerator <data folder> <output folder>");

    const std::string dataFolder = argv[1];
    const std::string outputFolder = argv[2];

    auto measurements = readMeasurements (dataFolder);
    const auto sourceRows = readTable (dataFolder + "/source-models.csv", sourceModelCount, measurements, nullptr);
    const auto destinationRows = readTable (dataFolder + "/destination-models.csv", destinationModelCount, measurements, &sourceRows);

    for (const auto& entry : measurements.byId)
        if (measurements.used.count (entry.first) == 0)
            fail ("model id " + entry.first + " of the measurement files is in neither table");

    writeFile (outputFolder + "/SourceModels.cpp", tableSource ("sourceModels", "sourceModelCount", sourceRows));
    writeFile (outputFolder + "/DestinationModels.cpp", tableSource ("destinationModels", "destinationModelCount", destinationRows));
    return EXIT_SUCCESS;
}
