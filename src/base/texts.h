// The fixed texts of the program that more than one layer may need.
#pragma once

#include <string_view>

namespace slides::texts {

// Stops for broken invariants (see base/fatal.h).
inline constexpr std::string_view kDescriptionSerialises = "описание сериализуется";
inline constexpr std::string_view kSnapshotSerialises = "снимок сериализуется";
inline constexpr std::string_view kReportSerialises = "отчёт сериализуется";

// The command line.
inline constexpr std::string_view kUsageLine =
    "slides snapshot <файл.pptx> | slides session [--open <файл.pptx>] | slides save <файл.pptx> "
    "<куда.pptx> [--ops <разговор.jsonl>] | slides protocol";
inline constexpr std::string_view kSessionBroken = "сеанс оборвался: {}";
inline constexpr std::string_view kOutOfMemory = "не хватило памяти: команда прервана";
inline constexpr std::string_view kMacroWarning =
    "WARNING: VBA macro execution is ON ({}=on): macro_run executes code that arrived inside an "
    "opened file";
inline constexpr std::string_view kMacroSwitchVariable = "VELLUMARK_MACROS";
// The memory budget (base/memory_budget.h): its setting, and a setting that does not read.
inline constexpr std::string_view kMemoryBudgetVariable = "VELLUMARK_MEMORY_BUDGET";
inline constexpr std::string_view kMemoryBudgetUnreadable =
    "{}: «{}» не размер памяти: целое число байт, можно с буквой K, M или G";
// The refusal code of a request that ran out of memory or past the memory budget.
inline constexpr std::string_view kOutOfMemoryCode = "wasm-memory-envelope-exceeded";
// A request that took the program past its memory budget, and a step of a
// history batch that did: the bytes held, the budget, the setting.
inline constexpr std::string_view kRequestOverBudget =
    "the request took the program past its memory budget: it held {} bytes, the budget is {} bytes ({}); it was "
    "undone and the document is as it was before it";
// A request that, as it ran, would have taken the program past its memory
// budget (and some room beside it for its work): the budget, the setting.
inline constexpr std::string_view kRequestPastBudget =
    "the request would take the program past its memory budget of {} bytes ({}) as it ran; it was undone and the "
    "document is as it was before it";
inline constexpr std::string_view kStepOverBudget =
    "step {}: the batch took the program past its memory budget: it held {} bytes, the budget is {} bytes ({})";
// A load that took the program past its memory budget: the bytes held, the budget, the setting.
inline constexpr std::string_view kReadOverBudget =
    "чтение вышло за бюджет памяти: занято {} байт при бюджете {} байт ({})";

// A save that the memory budget stopped, with why: the reading text above, or
// the part and the XML reader's text below.
inline constexpr std::string_view kSaveOverBudget = "сохранение не уложилось в бюджет памяти и не сделано: {}";
// A text whose tree the XML reader did not build: the bytes it would have
// held, the budget, the setting.
inline constexpr std::string_view kXmlOverBudget =
    "the tree of the text would take the program past its memory budget: it would hold {} bytes, the budget is {} "
    "bytes ({})";

// The request envelope.
inline constexpr std::string_view kRequestNotUtf8 = "строка запроса не UTF-8: {}";
inline constexpr std::string_view kRequestNotJson = "строка запроса не JSON: {}";
inline constexpr std::string_view kRequestTooLong = "строка запроса длиннее {} байт";
inline constexpr std::string_view kRequestWithoutOp = "в запросе нет строкового поля op";
inline constexpr std::string_view kAuthorNotText = "поле author конверта — непустая строка";
inline constexpr std::string_view kExpectedRevisionNotWhole =
    "поле expectedRevision конверта — целое неотрицательное число";

// Base64.
inline constexpr std::string_view kBase64BadLength =
    "строка base64 длиной {} с добивкой {}: длина обязана делиться на 4";
inline constexpr std::string_view kBase64BadLetter = "буква {} не из алфавита base64";

// UTF-8.
inline constexpr std::string_view kUtf8Invalid = "invalid utf-8 sequence of {} bytes from index {}";
inline constexpr std::string_view kUtf8Incomplete = "incomplete utf-8 byte sequence from index {}";

}  // namespace slides::texts
