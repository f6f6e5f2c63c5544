Sub Main()
  Do
    ActivePresentation.Slides(1).Shapes.AddShape 9, 0, 0, 1, 1
  Loop
End Sub
