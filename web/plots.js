// Draws the plots of a page from their data blocks (JSON, never code).
(function () {
  'use strict';
  var palette = ['#1f5fa8', '#d9822b', '#2a9d57', '#c23b3b', '#7d52b0', '#8c6d46', '#d46aa8',
                 '#6b6b6b', '#a8a82a', '#2aa8a8'];

  function ink(canvas) {
    var context = canvas.getContext('2d');
    var pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    var count = 0;
    for (var i = 3; i < pixels.length; i += 4) {
      if (pixels[i] !== 0) count++;
    }
    return count;
  }

  function draw(block) {
    var plot = JSON.parse(block.textContent);
    var canvas = document.getElementById(block.getAttribute('data-canvas'));
    if (!canvas) return;
    plot.datasets.forEach(function (set, i) {
      set.backgroundColor = palette[i % palette.length];
    });
    var narrow = window.innerWidth < 600;
    // Counts take whole-number ticks only.
    var ticks = plot.integer ? {precision: 0} : {};
    new Chart(canvas, {
      type: plot.type,
      data: {labels: plot.labels, datasets: plot.datasets},
      options: {
        animation: false,
        responsive: true,
        maintainAspectRatio: false,
        plugins: {
          // Above the plot, small enough that nine trades fit a phone's width.
          legend: {
            display: plot.datasets.length > 1,
            position: 'top',
            labels: {boxWidth: narrow ? 10 : 20, font: {size: narrow ? 10 : 12}}
          }
        },
        scales: {
          x: {stacked: plot.stacked, ticks: {autoSkip: true, maxRotation: 60}},
          y: {
            stacked: plot.stacked,
            beginAtZero: true,
            ticks: ticks,
            title: {display: true, text: plot.yTitle}
          }
        }
      }
    });
    // Marks for the browser tests: the plot was drawn and is not blank.
    requestAnimationFrame(function () {
      canvas.setAttribute('data-ink', String(ink(canvas)));
    });
    canvas.setAttribute('data-drawn', 'yes');
  }

  var blocks = document.querySelectorAll('script.plot-data');
  if (typeof Chart === 'undefined') {
    if (blocks.length > 0 && !document.getElementById('no-plots')) {
      var note = document.createElement('p');
      note.className = 'note';
      note.id = 'no-plots';
      note.textContent = 'The plots need Chart.js, which did not load; the tables show the same figures.';
      document.body.insertBefore(note, document.body.firstChild);
    }
    return;
  }
  Array.prototype.forEach.call(blocks, draw);
})();
