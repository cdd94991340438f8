// The kind check's time against a template's size: what a kind copied from anyone costs at every
// start and job. Two shapes of template up to the 1 MB a kind may have: the shipped letter grown
// with repeated paragraphs of values, and the worst case that made the old check quadratic, an
// unending run of "<b" (each of which opened a tag it read to the page's end).

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include "letters/description.h"
#include "letters/template_check.h"

namespace {

const QByteArray kHead =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>p{margin:0}</style></head><body>"
    "<p>{{name}} {{father_or_husband_name}} {{age}} {{occupation}} {{residence}} {{place}} {{date}}</p>"
    "{{#sign_base64}}<img src=\"{{{sign_base64}}}\">{{/sign_base64}}";

QByteArray grown(std::size_t bytes, const QByteArray& unit)
{
    QByteArray page = kHead;
    while (static_cast<std::size_t>(page.size()) + static_cast<std::size_t>(unit.size()) < bytes)
        page += unit;
    return page;
}

void check(benchmark::State& state, const QByteArray& unit)
{
    const QByteArray page = grown(static_cast<std::size_t>(state.range(0)), unit);
    const tulvex::letters::Description description;
    for (auto _ : state) benchmark::DoNotOptimize(tulvex::letters::template_problem(page, description));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size());
    state.counters["template_bytes"] = static_cast<double>(page.size());
}

void BM_KindCheckLetter(benchmark::State& state)
{
    check(state,
          "<p class=\"statement\">मैं, <span class=\"value\">{{name}}</span>, {{#man}}करता{{/man}}"
          "{{#woman}}करती{{/woman}} हूँ कि <b>{{place}}</b> में रहता हूँ।</p>\n");
}

void BM_KindCheckOpenTags(benchmark::State& state)
{
    check(state, "<b");
}

}  // namespace

BENCHMARK(BM_KindCheckLetter)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindCheckOpenTags)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
