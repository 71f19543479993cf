// Reading a 200-quiz document into the dictionary and looking up the last quiz.
#include <benchmark/benchmark.h>

#include <string>

#include "game/records/CommonFunction.h"
#include "game/core/SceneDocuments.h"

namespace {

// Quizzes are numbered from 1 to `count` in document order, so the quiz with id `count` is the
// last one. The number also goes into the question, which keeps the texts distinct.
std::string MakeQuizDocument(int count) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Quizzes>\n";
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        xml.append("  <Quiz><ID>").append(n).append("</ID><Hint>Think of the airway first.</Hint><Type>MCQ</Type>");
        xml.append("<Question>Which is the first thing you check in a breathless patient, number ").append(n);
        xml.append("?</Question><OptionList><Option>Airway</Option><Option>Breathing</Option><Option>Circulation</Option>");
        xml.append("<Option>Disability</Option></OptionList><Answer>1</Answer></Quiz>\n");
    }
    return xml + "</Quizzes>\n";
}

// The XML is built once, outside the timed loop; each pass parses it afresh and then looks up id
// 200.
void BM_ReadDocumentAndFindLastQuiz(benchmark::State& state) {
    std::string xml = MakeQuizDocument(200);
    for (auto _ : state) {
        auto doc = ward::CommonFunction::ParseDocument(xml, "bench");
        auto quiz = ward::SceneDocuments::FindQuiz(*doc.dict, 200);
        benchmark::DoNotOptimize(quiz);
    }
    // Passes times document size, which the library turns into bytes read per second.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ReadDocumentAndFindLastQuiz)->Unit(benchmark::kMicrosecond);

}  // namespace
