// The class in two bar charts: the share of pupils right per question and
// how many pupils reached each score. Drawn as SVG for the eye, each with a
// table of the same figures for screen readers (the picture is hidden from
// them). Texts only through textContent: nothing here is markup.
'use strict';
const StudioResultsCharts = (() => {
  const { h } = StudioDom;
  const svgNs = 'http://www.w3.org/2000/svg';
  const Size = { barWidth: 28, gap: 8, height: 140, labelBand: 20, valueBand: 16 };

  function svg(tag, attrs, text) {
    const e = document.createElementNS(svgNs, tag);
    for (const [name, value] of Object.entries(attrs || {})) e.setAttribute(name, String(value));
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // bars: [{ label, value, shown }] with value from 0 to max.
  function barChart(bars, max) {
    const width = bars.length * (Size.barWidth + Size.gap) + Size.gap;
    const total = Size.height + Size.labelBand + Size.valueBand;
    const picture = svg('svg', { viewBox: `0 0 ${width} ${total}`, width, height: total, 'aria-hidden': 'true',
      class: 'results-chart', focusable: 'false' });
    bars.forEach((bar, i) => {
      const x = Size.gap + i * (Size.barWidth + Size.gap);
      const height = max > 0 ? Math.round((bar.value / max) * Size.height) : 0;
      const top = Size.valueBand + Size.height - height;
      picture.append(svg('rect', { x, y: top, width: Size.barWidth, height: Math.max(height, 1), class: 'chart-bar' }),
        svg('text', { x: x + Size.barWidth / 2, y: top - 3, 'text-anchor': 'middle', class: 'bar-value' }, bar.shown),
        svg('text', { x: x + Size.barWidth / 2, y: total - 5, 'text-anchor': 'middle', class: 'bar-label' }, bar.label));
    });
    return picture;
  }

  function figure(title, bars, max, headings) {
    const caption = h('figcaption', { text: title });
    const table = h('table', { class: 'visually-hidden' },
      h('caption', { text: title }),
      h('thead', {}, h('tr', {}, headings.map((t) => h('th', { scope: 'col', text: t })))),
      h('tbody', {}, bars.map((b) => h('tr', {}, h('th', { scope: 'row', text: b.label }), h('td', { text: b.shown })))));
    return h('figure', { class: 'results-figure' }, caption, h('div', { class: 'chart-scroll' }, barChart(bars, max)), table);
  }

  const percent = (part, whole) => (whole > 0 ? Math.round((100 * part) / whole) : 0);

  // results: what the authoring core answered for the class.
  function draw(results, T) {
    const pupils = results.pupils.length;
    const perQuestion = results.rightPerQuestion.map((right, i) => ({ label: `Q${i + 1}`,
      value: percent(right, pupils), shown: T.share(right, pupils) }));
    const scores = results.scoreCounts.map((count, score) => ({ label: String(score), value: count, shown: String(count) }));
    return h('div', { class: 'results-charts' },
      figure(T.chartRight, perQuestion, 100, [T.question, T.shareRight]),
      figure(T.chartScores, scores, Math.max(1, ...results.scoreCounts), [T.score, T.pupils]));
  }

  return { draw, percent };
})();
