SELECT "a;b", q'{x;y}' FROM T -- tail;
SELECT 1 FROM R;SELECT 2 FROM R